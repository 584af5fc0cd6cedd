/*
 * Checks that the physics world sees changes made to nodes and colliders without being told. Each
 * test starts a scene, changes a pose, size, parent or layer, and then casts a ray, mostly with no
 * frame in between, so the query itself must pick up the change. Contacts in a step are held to
 * the same rule. The last test checks the reverse: when nothing changes, no simulation step is
 * spent.
 */
#include "PhysicsTestScene.h"

using namespace engine;
using physics_test::PhysicsTest;

namespace {

const PhysicsLayerMask kAll = PhysicsLayerMask::All();

// Returns an empty optional on a miss. Callers start at y 10, above every box here, so a hit is on
// a top face and its y gives the box's upper edge.
std::optional<RaycastHit> CastDown(PhysicsWorld& w, Vec3 from) {
  return w.Raycast(Ray{from, Vec3(0.f, -1.f, 0.f)}, 100.f, kAll);
}

TEST_F(PhysicsTest, ColliderFollowsItsNodeBeforeTheNextRayWithoutAStep) {
  SceneNode& box = Box("box", Vec3(0.f));
  Start();
  // Shows the ray hits before the move, so the miss below can only come from the move.
  ASSERT_TRUE(CastDown(Physics(), Vec3(0.f, 10.f, 0.f)));

  box.SetPosition(Vec3(5.f, 0.f, 0.f));
  EXPECT_FALSE(CastDown(Physics(), Vec3(0.f, 10.f, 0.f))) << "the old place is empty at once";
  auto hit = CastDown(Physics(), Vec3(5.f, 10.f, 0.f));
  ASSERT_TRUE(hit);
  EXPECT_NEAR(hit->point.y, 0.5f, 1e-3f);

  // Scale and size changes reach the shape too.
  box.SetLocalScale(Vec3(1.f, 4.f, 1.f));
  // Half the height: size 1 times scale 4 is 4, and the box is centred on y 0, so its top is at 2.
  EXPECT_NEAR(CastDown(Physics(), Vec3(5.f, 10.f, 0.f))->point.y, 2.f, 1e-3f);
  // The field is written directly, with no call that could announce the change. Size 2 times scale
  // 4 is 8, so the top rises to 4.
  box.GetComponent<BoxCollider>()->size = Vec3(1.f, 2.f, 1.f);
  EXPECT_NEAR(CastDown(Physics(), Vec3(5.f, 10.f, 0.f))->point.y, 4.f, 1e-3f);
}

TEST_F(PhysicsTest, ColliderFollowsMovedParentsAndReparenting) {
  SceneNode& parentA = scene.CreateNode("a");
  SceneNode& parentB = scene.CreateNode("b");
  parentB.SetPosition(Vec3(0.f, 0.f, 20.f));
  SceneNode& child = Box("child", Vec3(0.f), Vec3(1.f), 0, &parentA);
  child.SetLocalPosition(Vec3(0.f, 0.f, 2.f));
  Start();
  Frames(1);

  // The parent turns 90 degrees about y: the child's local +z now points along world +x.
  parentA.SetEulerAngles(Vec3(0.f, 90.f, 0.f));
  // The child itself was not touched; only its parent turned, and its old place must still be
  // empty.
  EXPECT_FALSE(CastDown(Physics(), Vec3(0.f, 10.f, 2.f)));
  auto hit = CastDown(Physics(), Vec3(2.f, 10.f, 0.f));
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->node, &child);

  // Moving under another parent without keeping the world pose: local (0,0,2) under b.
  child.SetParent(&parentB, false);
  EXPECT_FALSE(CastDown(Physics(), Vec3(2.f, 10.f, 0.f)));
  hit = CastDown(Physics(), Vec3(0.f, 10.f, 22.f));
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->node, &child);

  // The same holds for the step: the contact sync sees the new place as well.
  SceneNode& probe = Box("probe", Vec3(0.f, 0.f, 22.f));
  probe.AddComponent<physics_test::ContactLog>();
  Frames(1);
  // One entry only, since the child carries no ContactLog and its side of the contact leaves no
  // trace.
  EXPECT_EQ(physics_test::ContactTrace(), (std::vector<std::string>{"probe<-child"}));
}

TEST_F(PhysicsTest, LayerChangesApplyToTheNextRay) {
  SceneNode& box = Box("box", Vec3(0.f), Vec3(1.f), 1);
  Start();
  const Ray ray{Vec3(0.f, 10.f, 0.f), Vec3(0.f, -1.f, 0.f)};
  EXPECT_TRUE(Physics().Raycast(ray, 100.f, PhysicsLayerMask::Of({1})));
  box.SetLayer(7);
  // The same ray now misses, because the box has left layer 1 without moving.
  EXPECT_FALSE(Physics().Raycast(ray, 100.f, PhysicsLayerMask::Of({1})));
  EXPECT_TRUE(Physics().Raycast(ray, 100.f, PhysicsLayerMask::Of({7})));
  box.SetLayer(31);
  EXPECT_TRUE(Physics().Raycast(ray, 100.f, PhysicsLayerMask::Of({31})));
}

TEST_F(PhysicsTest, AnIdleSceneSkipsTheSimulation) {
  Box("a", Vec3(0.f));
  SceneNode& b = Box("b", Vec3(3.f, 0.f, 0.f));
  Start();
  // Lets the work caused by creating the boxes finish before the count is taken as a baseline.
  Frames(2);
  const uint64_t after = Physics().SimulatedSteps();
  Frames(10);
  EXPECT_EQ(Physics().SimulatedSteps(), after) << "nothing moved, nothing to simulate";
  b.SetPosition(Vec3(4.f, 0.f, 0.f));
  Frames(1);
  EXPECT_EQ(Physics().SimulatedSteps(), after + 1);
}

}  // namespace
