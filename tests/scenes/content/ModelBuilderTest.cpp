// Models built from parts: places, turns, sizes and colours as authored, colours passed down
// from groups, and repeated parts stepping from copy to copy.
#include "engine/core/Scene.h"
#include "engine/core/SceneNode.h"
#include "engine/view/MeshRenderer.h"
#include "persistent_storage/JsonCodec.h"
#include "scenes/content/ModelBuilder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using scenes::content::PartData;

// Unknown members are refused, so a misspelt key in a test's own JSON fails here and is not
// silently dropped. On failure the list is empty, and the child count asserted by the callers
// stops them before they index a child.
std::vector<PartData> Parts(const std::string& text) {
  std::string error;
  auto parts = PersistentStorage::FromJson<std::vector<PartData>>(text, error, {.rejectUnknownMembers = true});
  EXPECT_TRUE(parts) << error;
  return parts ? *parts : std::vector<PartData>{};
}

// Compares by distance, because turning by 90 degrees in floats leaves tiny remainders where exact
// zeros are expected.
void ExpectNear(engine::Vec3 a, engine::Vec3 b, const std::string& what) {
  EXPECT_LT(glm::length(a - b), 1e-5f) << what << ": " << a.x << "," << a.y << "," << a.z;
}

TEST(ModelBuilder, BuildsShapesAndGroupsWithInheritedColours) {
  engine::Scene scene;
  engine::SceneNode& root = scene.CreateNode("Model");
  // The parts become children of the root in the order listed. The last argument is the model's
  // colour, used where neither a part nor its group gives one.
  scenes::content::BuildParts(root, Parts(R"([
      {"name": "Base", "shape": "Cylinder", "position": [0, 0.1, 0], "size": [0.5, 0.2, 0.5]},
      {"shape": "Sphere", "color": "#ff000080", "unlit": true},
      {"name": "Arm", "color": "#00ff00", "position": [1, 0, 0], "rotation": [0, 90, 0], "size": [2, 2, 2],
       "parts": [{"name": "Tip", "shape": "Cone"}]}])"),
                             engine::Color::Rgb(0x3b7fe8));
  // Must hold before the children are taken by index below.
  ASSERT_EQ(root.ChildCount(), 3u);
  const engine::SceneNode& base = root.Child(0);
  EXPECT_EQ(base.Name(), "Base");
  ExpectNear(base.LocalPosition(), {0.f, 0.1f, 0.f}, "base position");
  ExpectNear(base.LocalScale(), {0.5f, 0.2f, 0.5f}, "base size");
  const auto* baseMesh = base.GetComponent<engine::MeshRenderer>();
  ASSERT_NE(baseMesh, nullptr);
  EXPECT_EQ(baseMesh->shape, engine::MeshShape::Cylinder);
  EXPECT_EQ(baseMesh->color, engine::Color::Rgb(0x3b7fe8)) << "a part without a colour takes the model's";
  EXPECT_FALSE(baseMesh->unlit);

  const engine::SceneNode& ball = root.Child(1);
  EXPECT_EQ(ball.Name(), "Sphere") << "an unnamed part is named after its shape";
  const auto* ballMesh = ball.GetComponent<engine::MeshRenderer>();
  // The last two of the eight digits are the opacity: 80 in hex is 128, and 128 / 255 is about
  // 0.5.
  EXPECT_EQ(ballMesh->color, engine::Color::Rgb(0xff0000, 128.f / 255.f));
  EXPECT_TRUE(ballMesh->unlit);

  const engine::SceneNode& arm = root.Child(2);
  EXPECT_EQ(arm.GetComponent<engine::MeshRenderer>(), nullptr) << "a group draws nothing itself";
  ExpectNear(arm.LocalEulerAngles(), {0.f, 90.f, 0.f}, "group turn");
  ASSERT_EQ(arm.ChildCount(), 1u);
  // The nearest colour wins: the group's green reaches the tip in place of the model's blue.
  EXPECT_EQ(arm.Child(0).GetComponent<engine::MeshRenderer>()->color, engine::Color::Rgb(0x00ff00))
      << "a part without a colour takes its group's";
  // The tip gives no size of its own, so its scale of 1 times the group's 2 makes 2.
  ExpectNear(arm.Child(0).LossyScale(), engine::Vec3(2.f), "a group's size scales what it holds");
}

TEST(ModelBuilder, ARepeatedPartStepsFromCopyToCopy) {
  engine::Scene scene;
  engine::SceneNode& root = scene.CreateNode("Gear");
  // The first copy stands where the part is authored, and copy k is moved on by k steps. The teeth
  // turn by 0, 90, 180 and 270 degrees, and the posts stand at z 0, 2 and 4.
  scenes::content::BuildParts(root, Parts(R"([
      {"name": "Tooth", "shape": "Box", "position": [0, 0, 1], "repeat": {"count": 4, "rotation": [0, 90, 0]}},
      {"name": "Post", "shape": "Cylinder", "position": [0, 0, 0], "repeat": {"count": 3, "position": [0, 0, 2]}}])"),
                             engine::Color());
  // Four teeth and three posts, all directly under the root with no node in between for the
  // repeat.
  ASSERT_EQ(root.ChildCount(), 7u);
  // Turned about the parent's origin, 90 degrees about y each: +z, +x, -z, -x.
  const engine::Vec3 teeth[] = {{0.f, 0.f, 1.f}, {1.f, 0.f, 0.f}, {0.f, 0.f, -1.f}, {-1.f, 0.f, 0.f}};
  for (int k = 0; k < 4; ++k) {
    const engine::SceneNode& tooth = root.Child(static_cast<size_t>(k));
    // Copies are told apart by a number starting at 0 after the authored name.
    EXPECT_EQ(tooth.Name(), "Tooth" + std::to_string(k));
    ExpectNear(tooth.LocalPosition(), teeth[k], tooth.Name());
    // Each copy faces out the way it was carried round: its local +z points away from the hub.
    ExpectNear(tooth.LocalRotation() * engine::Vec3(0.f, 0.f, 1.f), teeth[k], tooth.Name() + " facing");
  }
  // The posts follow the four teeth, so they are children 4 to 6.
  for (int k = 0; k < 3; ++k)
    ExpectNear(root.Child(static_cast<size_t>(4 + k)).LocalPosition(), {0.f, 0.f, 2.f * static_cast<float>(k)},
               "post " + std::to_string(k));
}

}  // namespace
