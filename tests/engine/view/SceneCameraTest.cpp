#include "engine/core/Scene.h"
#include "engine/di/InjectionContainer.h"
#include "engine/view/SceneCamera.h"
#include "tests/support/ParamNames.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using namespace engine;

namespace {

float DistanceToRay(const Ray& ray, Vec3 p) {
  const Vec3 v = p - ray.origin;
  return glm::length(v - ray.direction * glm::dot(v, ray.direction));
}

// The game's camera: behind and above the car, looking forward and down.
SceneCamera& RoadCamera(Scene& scene) {
  SceneNode& node = scene.CreateNode("Camera");
  node.SetPosition({0.5f, 7.f, -9.f});
  node.SetEulerAngles({25.f, 10.f, 0.f});
  return node.AddComponent<SceneCamera>();
}

}  // namespace

class SceneCameraScreenTest : public ::testing::TestWithParam<Vec2> {};

TEST_P(SceneCameraScreenTest, WorldToScreenAndScreenToRayAreInverse) {
  Scene scene;
  scene.SetScreenSize(GetParam());
  SceneCamera& cam = RoadCamera(scene);
  const SceneNode& node = cam.Node();
  const Vec2 size = GetParam();

  const Vec3 points[] = {{0.f, 0.f, 0.f}, {2.f, 0.f, 10.f}, {-3.f, 1.f, 30.f}, {0.f, 0.5f, -2.f}, {4.f, 2.f, 60.f}};
  for (const Vec3& p : points) {
    const Vec3 s = cam.WorldToScreenPoint(p);
    ASSERT_GT(s.z, 0.f) << "in front of the camera";
    EXPECT_NEAR(s.z, glm::dot(p - node.Position(), node.Forward()), 1e-3f) << "z is the depth along forward";
    const Ray ray = cam.ScreenPointToRay(Vec2(s));
    EXPECT_NEAR(glm::length(ray.direction), 1.f, 1e-5f);
    EXPECT_LT(DistanceToRay(ray, p), 1e-3f * s.z) << p.x << "," << p.y << "," << p.z;
    EXPECT_GT(glm::dot(p - ray.origin, ray.direction), 0.f) << "the ray goes toward the point";
    EXPECT_NEAR(glm::dot(ray.origin - node.Position(), node.Forward()), cam.nearClip, 1e-4f) << "starts on the near plane";
  }

  // The screen's centre looks straight ahead; right and up on the screen are the camera's.
  const Vec3 ahead = node.Position() + node.Forward() * 10.f;
  const Vec3 c = cam.WorldToScreenPoint(ahead);
  EXPECT_NEAR(c.x, size.x / 2.f, 1e-2f);
  EXPECT_NEAR(c.y, size.y / 2.f, 1e-2f);
  EXPECT_GT(cam.WorldToScreenPoint(ahead + node.Right()).x, c.x);
  EXPECT_GT(cam.WorldToScreenPoint(ahead + node.Up()).y, c.y) << "screen y grows upward";
  // The vertical field of view reaches the top edge.
  const float halfHeight = 10.f * std::tan(cam.fieldOfView * kDegToRad / 2.f);
  EXPECT_NEAR(cam.WorldToScreenPoint(ahead + node.Up() * halfHeight).y, size.y, 1e-2f);
  const Ray corner = cam.ScreenPointToRay(Vec2(0.f, 0.f));
  EXPECT_LT(glm::dot(corner.direction, node.Right()), 0.f);
  EXPECT_LT(glm::dot(corner.direction, node.Up()), 0.f);
}

INSTANTIATE_TEST_SUITE_P(ScreenSizes, SceneCameraScreenTest,
                         ::testing::Values(Vec2(540.f, 960.f), Vec2(1080.f, 1920.f), Vec2(960.f, 540.f)),
                         [](const ::testing::TestParamInfo<Vec2>& p) {
                           return std::to_string(int(p.param.x)) + "x" + std::to_string(int(p.param.y));
                         });

TEST(SceneCameraTest, ADenserScreenOfTheSameShapeScalesScreenPointsOnly) {
  Scene small, big;
  small.SetScreenSize({540.f, 960.f});
  big.SetScreenSize({1080.f, 1920.f});
  SceneCamera& a = RoadCamera(small);
  SceneCamera& b = RoadCamera(big);
  for (const Vec3 p : {Vec3(1.f, 0.f, 5.f), Vec3(-2.f, 3.f, 20.f)}) {
    const Vec3 sa = a.WorldToScreenPoint(p);
    const Vec3 sb = b.WorldToScreenPoint(p);
    EXPECT_NEAR(sb.x, sa.x * 2.f, 1e-2f);
    EXPECT_NEAR(sb.y, sa.y * 2.f, 1e-2f);
    EXPECT_NEAR(sb.z, sa.z, 1e-4f);
    const Ray ra = a.ScreenPointToRay(Vec2(sa));
    const Ray rb = b.ScreenPointToRay(Vec2(sb));
    EXPECT_LT(glm::length(ra.direction - rb.direction), 1e-5f);
  }
}

TEST(SceneCameraTest, MainIsTheFirstActiveEnabledCamera) {
  Scene scene;
  EXPECT_EQ(SceneCamera::Main(scene), nullptr);
  SceneNode& off = scene.CreateNode("Off");
  off.AddComponent<SceneCamera>();
  off.SetActive(false);
  SceneNode& disabled = scene.CreateNode("Disabled");
  disabled.AddComponent<SceneCamera>().SetEnabled(false);
  SceneNode& holder = scene.CreateNode("Holder");
  SceneCamera& main = scene.CreateNode("Main", &holder).AddComponent<SceneCamera>();
  scene.CreateNode("Second").AddComponent<SceneCamera>();
  EXPECT_EQ(SceneCamera::Main(scene), &main);
  holder.SetActive(false);
  EXPECT_EQ(SceneCamera::Main(scene)->Node().Name(), "Second");
}

TEST(SceneCameraTest, ProjectionsOfACameraStayInsideItsViewport) {
  Scene scene;
  scene.SetScreenSize({960.f, 540.f});
  SceneCamera& cam = RoadCamera(scene);
  const CameraViewport viewports[] = {{{0.f, 0.f}, {0.5f, 1.f}}, {{0.5f, 0.f}, {1.f, 1.f}}, {{0.1f, 0.2f}, {0.6f, 0.9f}}};
  for (const CameraViewport& v : viewports) {
    cam.viewport = v;
    const Vec2 lo = v.min * scene.ScreenSize(), hi = v.max * scene.ScreenSize();
    EXPECT_NEAR(cam.Aspect(), (hi.x - lo.x) / (hi.y - lo.y), 1e-5f);
    // Straight ahead is the viewport's centre; the ray through any of its points finds the
    // world point that projects there.
    const Vec3 ahead = cam.Node().Position() + cam.Node().Forward() * 10.f;
    const Vec3 c = cam.WorldToScreenPoint(ahead);
    EXPECT_NEAR(c.x, (lo.x + hi.x) * 0.5f, 1e-2f);
    EXPECT_NEAR(c.y, (lo.y + hi.y) * 0.5f, 1e-2f);
    for (const Vec3 p : {Vec3(1.f, 0.f, 5.f), Vec3(-2.f, 3.f, 20.f)}) {
      const Vec3 s = cam.WorldToScreenPoint(p);
      EXPECT_LT(DistanceToRay(cam.ScreenPointToRay(Vec2(s)), p), 1e-3f * s.z);
    }
    EXPECT_TRUE(cam.ViewportContains((lo + hi) * 0.5f));
    EXPECT_FALSE(cam.ViewportContains(hi + 1.f));
  }
}

// A landscape screen split in two: the road on the left through the main camera, the
// workshop on the right through an inset camera that shows only the workshop's box.
TEST(SceneCameraTest, TheMainCameraAnswersForTheInsetsPartOfTheScreenAndTheWorld) {
  Scene scene;
  scene.SetScreenSize({960.f, 540.f});
  // Made first, the inset is still never the main camera.
  SceneNode& insetNode = scene.CreateNode("Workshop");
  insetNode.SetPosition({0.f, 6.f, -5.f});
  insetNode.SetEulerAngles({80.f, 0.f, 0.f});
  SceneCamera& inset = insetNode.AddComponent<SceneCamera>();
  inset.viewport = {{0.5f, 0.f}, {1.f, 1.f}};
  inset.subject = WorldBounds{{-2.f, 0.5f, -6.f}, {2.f, 2.f, -3.f}};
  SceneCamera& main = RoadCamera(scene);
  main.viewport = {{0.f, 0.f}, {0.5f, 1.f}};
  scene.RunCreationSteps();

  EXPECT_EQ(SceneCamera::Main(scene), &main);
  ASSERT_EQ(SceneCamera::Insets(scene).size(), 1u);
  const Vec3 onBoard{0.3f, 1.f, -4.6f}, onRoad{1.f, 0.5f, 8.f};
  EXPECT_EQ(SceneCamera::Showing(scene, onBoard), &inset);
  EXPECT_EQ(SceneCamera::Showing(scene, onRoad), &main);

  // A point of the subject is seen through the inset, on the right half.
  const Vec3 board = main.WorldToScreenPoint(onBoard);
  EXPECT_GT(board.x, 480.f);
  EXPECT_LT(DistanceToRay(main.ScreenPointToRay(Vec2(board)), onBoard), 1e-3f * board.z);
  const Vec3 road = main.WorldToScreenPoint(onRoad);
  EXPECT_LT(road.x, 480.f);
  EXPECT_LT(DistanceToRay(main.ScreenPointToRay(Vec2(road)), onRoad), 1e-3f * road.z);
  // A ray through the inset's half starts at the inset camera.
  EXPECT_LT(glm::distance(main.ScreenPointToRay(Vec2(700.f, 270.f)).origin, insetNode.Position()), 1.f);
  // Points asked together come out exactly as asked one by one, each through the camera
  // that shows it: a box across the subject's edge has corners in both halves.
  const Vec3 points[] = {onBoard, onRoad, {1.9f, 1.f, -4.f}, {2.1f, 1.f, -4.f}, {0.f, 0.f, 30.f}};
  const auto togetherMatchesOneByOne = [&](const char* when) {
    for (const SceneCamera* camera : {&main, &inset}) {
      Vec3 together[5];
      camera->WorldToScreenPoints(points, together);
      for (size_t i = 0; i < 5; ++i) EXPECT_EQ(together[i], camera->WorldToScreenPoint(points[i])) << when << " point " << i;
    }
  };
  togetherMatchesOneByOne("with the inset");
  EXPECT_NE(main.WorldToScreenPoint(points[2]).x < 480.f, main.WorldToScreenPoint(points[3]).x < 480.f);

  // Switched off, the inset hands nothing over: one picture through the main camera again.
  insetNode.SetActive(false);
  EXPECT_TRUE(SceneCamera::Insets(scene).empty());
  EXPECT_EQ(SceneCamera::Showing(scene, onBoard), &main);
  EXPECT_LT(glm::distance(main.ScreenPointToRay(Vec2(700.f, 270.f)).origin, main.Node().Position()), 1.f);
  togetherMatchesOneByOne("with the inset off");
}

// Projections are kept between frames: whatever changes after one (the camera's or a
// parent's pose, a setting, the screen) must show in the next, exactly as a camera made
// afresh in that state would project.
TEST(SceneCameraTest, AProjectionFollowsEveryChangeMadeAfterIt) {
  struct Case {
    const char* name;
    void (*change)(Scene&, SceneCamera&);
  };
  const Case cases[] = {
      {"moved", [](Scene&, SceneCamera& c) { c.Node().SetPosition({1.f, 6.f, -8.f}); }},
      {"turned", [](Scene&, SceneCamera& c) { c.Node().SetEulerAngles({30.f, -5.f, 0.f}); }},
      {"parent moved", [](Scene&, SceneCamera& c) { c.Node().Parent()->SetPosition({0.f, 1.f, 2.f}); }},
      {"field of view", [](Scene&, SceneCamera& c) { c.fieldOfView = 45.f; }},
      {"near clip", [](Scene&, SceneCamera& c) { c.nearClip = 1.f; }},
      {"far clip", [](Scene&, SceneCamera& c) { c.farClip = 50.f; }},
      {"viewport", [](Scene&, SceneCamera& c) { c.viewport = CameraViewport{{0.f, 0.4f}, {1.f, 1.f}}; }},
      {"lens shift", [](Scene&, SceneCamera& c) { c.lensShift = Vec2(0.f, 0.3f); }},
      {"screen size", [](Scene& s, SceneCamera&) { s.SetScreenSize({1080.f, 1920.f}); }},
  };
  const Vec3 points[] = {{0.f, 0.f, 0.f}, {2.f, 0.5f, 10.f}, {-3.f, 1.f, 30.f}};
  for (const Case& k : cases) {
    auto make = [](Scene& scene) -> SceneCamera& {
      scene.SetScreenSize({540.f, 960.f});
      SceneNode& rig = scene.CreateNode("Rig");
      SceneCamera& cam = RoadCamera(scene);
      cam.Node().SetParent(&rig, true);
      return cam;
    };
    Scene used, fresh;
    SceneCamera& a = make(used);
    std::vector<Vec3> before;  // projected before the change
    for (const Vec3 p : points) before.push_back(a.WorldToScreenPoint(p));
    const Mat4 viewBefore = a.ViewMatrix(), projectionBefore = a.ProjectionMatrix();
    k.change(used, a);
    SceneCamera& b = make(fresh);
    k.change(fresh, b);
    bool changed = a.ViewMatrix() != viewBefore || a.ProjectionMatrix() != projectionBefore;
    for (size_t i = 0; i < before.size(); ++i) changed = changed || a.WorldToScreenPoint(points[i]) != before[i];
    EXPECT_TRUE(changed) << k.name << ": the case changes what the camera shows";
    EXPECT_EQ(a.ViewMatrix(), b.ViewMatrix()) << k.name;
    EXPECT_EQ(a.ProjectionMatrix(), b.ProjectionMatrix()) << k.name;
    for (const Vec3 p : points) EXPECT_EQ(a.WorldToScreenPoint(p), b.WorldToScreenPoint(p)) << k.name;
  }
}
