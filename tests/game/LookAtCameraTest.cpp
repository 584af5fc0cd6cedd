#include "game/LookAtCamera.h"

#include "engine/core/Scene.h"
#include "engine/view/SceneCamera.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <ostream>
#include <string>

namespace {

// The pitch a label under an unturned parent must have to face a camera at `eye`.
float PitchToward(engine::Vec3 label, engine::Vec3 eye) {
  const engine::Vec3 sight = glm::normalize(label - eye);
  float pitch = std::asin(-sight.y) * engine::kRadToDeg;
  return pitch < 0.f ? pitch + 360.f : pitch;
}

struct LabelScene {
  engine::Scene scene;
  engine::SceneNode* eye = nullptr;
  engine::SceneNode* holder = nullptr;
  engine::SceneNode* label = nullptr;

  LabelScene() {
    scene.SetScreenSize({540.f, 960.f});
    eye = &scene.CreateNode("Camera");
    eye->SetPosition({0.f, 6.f, -8.f});
    eye->AddComponent<engine::SceneCamera>();
    holder = &scene.CreateNode("Detail");
    holder->SetPosition({0.f, 0.f, 4.f});
    label = &scene.CreateNode("Label", holder);
    label->SetLocalPosition({0.f, 1.f, 0.f});
    label->AddComponent<LookAtCamera>();
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) scene.Frame(1.f / 60.f);
  }
};

// A label that rested for a while under a still camera must turn again on the first frame
// after anything its facing depends on moved: its camera, its parent, itself, or the camera
// that shows it (an inset taking over its part of the world).
struct Change {
  std::string name;
  std::function<engine::Vec3(LabelScene&)> apply;  // returns where the facing camera now is
};

void PrintTo(const Change& change, std::ostream* out) { *out << change.name; }

class LookAtCameraAfterRest : public ::testing::TestWithParam<Change> {};

TEST_P(LookAtCameraAfterRest, TurnsAgainOnTheFirstFrameAfterAChange) {
  LabelScene s;
  s.Frames(30);
  ASSERT_NEAR(s.label->LocalEulerAngles().x, PitchToward(s.label->Position(), s.eye->Position()), 1e-3f);
  const engine::Vec3 before = s.label->LocalEulerAngles();
  const engine::Vec3 eye = GetParam().apply(s);
  s.Frames(1);
  const float wanted = PitchToward(s.label->Position(), eye);
  EXPECT_GT(std::abs(wanted - before.x), 1.f) << "the change must call for another pitch";
  EXPECT_NEAR(s.label->LocalEulerAngles().x, wanted, 1e-3f);
  s.Frames(10);  // and it stays faced while it rests again
  EXPECT_NEAR(s.label->LocalEulerAngles().x, wanted, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(
    Changes, LookAtCameraAfterRest,
    ::testing::Values(
        Change{"CameraRises",
               [](LabelScene& s) {
                 s.eye->SetPosition({0.f, 14.f, -8.f});
                 return s.eye->Position();
               }},
        Change{"ParentMoves",
               [](LabelScene& s) {
                 s.holder->SetPosition({0.f, -5.f, 1.f});
                 return s.eye->Position();
               }},
        Change{"LabelMovesOnItsParent",
               [](LabelScene& s) {
                 s.label->SetLocalPosition({0.f, 6.f, 0.f});
                 return s.eye->Position();
               }},
        Change{"InsetTakesItsPlace",
               [](LabelScene& s) {
                 engine::SceneNode& node = s.scene.CreateNode("Inset");
                 node.SetPosition({0.f, 20.f, 4.f});
                 auto& inset = node.AddComponent<engine::SceneCamera>();
                 inset.subject = engine::WorldBounds{{-2.f, -2.f, 2.f}, {2.f, 3.f, 6.f}};
                 return node.Position();
               }}),
    [](const ::testing::TestParamInfo<Change>& change) { return change.param.name; });

}  // namespace
