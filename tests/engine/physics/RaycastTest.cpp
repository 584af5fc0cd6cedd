#include "PhysicsTestScene.h"

#include <cmath>
#include <optional>

using namespace engine;
using physics_test::PhysicsTest;

namespace {

class RaycastTest : public PhysicsTest {
 protected:
  // Along +z from the origin: a box on layer 3 at z 3, one on layer 1 at z 5, one on
  // layer 2 at z 10 (unit boxes, front faces at 2.5, 4.5 and 9.5).
  void SetUp() override {
    PhysicsTest::SetUp();
    Box("near3", Vec3(0.f, 0.f, 3.f), Vec3(1.f), 3);
    Box("mid1", Vec3(0.f, 0.f, 5.f), Vec3(1.f), 1);
    Box("far2", Vec3(0.f, 0.f, 10.f), Vec3(1.f), 2);
    Start();
  }
};

struct MaskCase {
  PhysicsLayerMask mask;
  float maxDistance;
  const char* expected;  // node name, or null for a miss
  float distance;
};

TEST_F(RaycastTest, NearestHitOnTheMaskWithinTheDistance) {
  const MaskCase cases[] = {
      {PhysicsLayerMask::Of({1, 2}), 100.f, "mid1", 4.5f},
      {PhysicsLayerMask::Of({2}), 100.f, "far2", 9.5f},
      {PhysicsLayerMask::Of({1, 2, 3}), 100.f, "near3", 2.5f},
      {PhysicsLayerMask::All(), 100.f, "near3", 2.5f},
      {PhysicsLayerMask::Of({4}), 100.f, nullptr, 0.f},
      {PhysicsLayerMask(), 100.f, nullptr, 0.f},
      {PhysicsLayerMask::Of({1, 2}), 4.4f, nullptr, 0.f},      // the face lies beyond
      {PhysicsLayerMask::Of({1, 2}), 4.6f, "mid1", 4.5f},
      {PhysicsLayerMask::Of({2}), 9.f, nullptr, 0.f},          // a nearer box on another layer does not count
      {PhysicsLayerMask::Of({1}), std::numeric_limits<float>::infinity(), "mid1", 4.5f},
      {PhysicsLayerMask::Of({1}), 0.f, nullptr, 0.f},
  };
  for (const MaskCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "mask " << c.mask.bits << " max " << c.maxDistance);
    auto hit = CastZ(Vec3(0.f), c.maxDistance, c.mask);
    if (!c.expected) {
      EXPECT_FALSE(hit.has_value());
      continue;
    }
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->node->Name(), c.expected);
    EXPECT_NEAR(hit->distance, c.distance, 1e-3f);
    EXPECT_NEAR(hit->point.z, c.distance, 1e-3f);
    EXPECT_NEAR(hit->normal.z, -1.f, 1e-3f);
    EXPECT_EQ(hit->collider, hit->node->GetComponent<Collider>());
  }
}

TEST_F(RaycastTest, InactiveNodesAndDisabledCollidersAreNotHit) {
  SceneNode& near = *scene.Root().FindChild("near3");
  const PhysicsLayerMask all = PhysicsLayerMask::All();

  near.SetActive(false);
  EXPECT_EQ(CastZ(Vec3(0.f), 100.f, all)->node->Name(), "mid1");
  near.SetActive(true);
  EXPECT_EQ(CastZ(Vec3(0.f), 100.f, all)->node->Name(), "near3");

  near.GetComponent<Collider>()->SetEnabled(false);
  EXPECT_EQ(CastZ(Vec3(0.f), 100.f, all)->node->Name(), "mid1");
  near.GetComponent<Collider>()->SetEnabled(true);
  EXPECT_EQ(CastZ(Vec3(0.f), 100.f, all)->node->Name(), "near3");

  // A parent going inactive takes its children's colliders out too.
  SceneNode& holder = scene.CreateNode("holder");
  Box("child", Vec3(0.f, 0.f, 1.f), Vec3(1.f), 0, &holder);
  EXPECT_EQ(CastZ(Vec3(0.f), 100.f, all)->node->Name(), "child");
  holder.SetActive(false);
  EXPECT_EQ(CastZ(Vec3(0.f), 100.f, all)->node->Name(), "near3");

  scene.Destroy(near);
  Frames(1);
  EXPECT_EQ(CastZ(Vec3(0.f), 100.f, all)->node->Name(), "mid1");
}

TEST_F(RaycastTest, ShapesTakeTheNodesScaleRotationAndCentre) {
  // A sphere of radius 0.5 on a node scaled (1, 3, 2): radius 1.5 (largest axis).
  Sphere("ball", Vec3(0.f, 10.f, 10.f), 0.5f, 5).SetLocalScale(Vec3(1.f, 3.f, 2.f));
  auto hit = CastZ(Vec3(0.f, 10.f, 0.f), 100.f, PhysicsLayerMask::Of({5}));
  ASSERT_TRUE(hit);
  EXPECT_NEAR(hit->distance, 8.5f, 2e-3f);

  // A box 2 deep, centre offset 1 along the node's own x, node turned 90 degrees about y
  // (its x now points along -z) and scaled 2: the centre sits 2 nearer, the box is 4 deep.
  SceneNode& turned = Box("turned", Vec3(0.f, -10.f, 10.f), Vec3(2.f, 1.f, 1.f), 6);
  turned.GetComponent<BoxCollider>()->center = Vec3(1.f, 0.f, 0.f);
  turned.SetEulerAngles(Vec3(0.f, 90.f, 0.f));
  turned.SetLocalScale(Vec3(2.f));
  hit = CastZ(Vec3(0.f, -10.f, 0.f), 100.f, PhysicsLayerMask::Of({6}));
  ASSERT_TRUE(hit);
  EXPECT_NEAR(hit->distance, 10.f - 2.f - 2.f, 2e-3f);
  EXPECT_NEAR(hit->normal.z, -1.f, 1e-3f);
}

TEST_F(RaycastTest, AZeroDirectionHitsNothing) {
  EXPECT_FALSE(Physics().Raycast(Ray{Vec3(0.f), Vec3(0.f)}, 100.f, PhysicsLayerMask::All()));
  // Directions need not be unit length: the distance is still in world units.
  auto hit = Physics().Raycast(Ray{Vec3(0.f), Vec3(0.f, 0.f, 4.f)}, 100.f, PhysicsLayerMask::Of({1}));
  ASSERT_TRUE(hit);
  EXPECT_NEAR(hit->distance, 4.5f, 1e-3f);
}

}  // namespace

namespace {
TEST_F(PhysicsTest, HitPointsAreAccurateFarFromTheOrigin) {
  for (float y : {0.f, 10.f, 50.f, 300.f}) {
    Box("b" + std::to_string(int(y)), Vec3(y + 0.3f, y, 0.2f), Vec3(1.f, 1.f, 1.f), 2);
  }
  Sphere("s", Vec3(100.f, 40.f, 0.f), 0.5f, 3);
  Start();
  for (float y : {0.f, 10.f, 50.f, 300.f}) {
    auto hit = Physics().Raycast(Ray{Vec3(y, y + 100.f, 0.f), Vec3(0.f, -1.f, 0.f)}, 200.f, PhysicsLayerMask::Of({2}));
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->point.y, y + 0.5f, 1e-3f) << y;
  }
  auto hit = Physics().Raycast(Ray{Vec3(100.f, 40.f, -50.f), Vec3(0.f, 0.f, 1.f)}, 200.f, PhysicsLayerMask::Of({3}));
  ASSERT_TRUE(hit);
  EXPECT_NEAR(hit->point.z, -0.5f, 1e-3f);
}
}  // namespace

namespace {
TEST_F(RaycastTest, ARayStartingInsideAColliderSeesOnlyWhatLiesBeyond) {
  auto hit = CastZ(Vec3(0.f, 0.f, 5.f), 100.f, PhysicsLayerMask::All());  // inside mid1
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->node->Name(), "far2");
  Sphere("ball", Vec3(0.f, 0.f, 20.f), 1.f, 1);
  hit = CastZ(Vec3(0.f, 0.f, 20.f), 100.f, PhysicsLayerMask::Of({1}));
  EXPECT_FALSE(hit);
  // From behind, a sphere's near side faces the ray.
  hit = CastZ(Vec3(0.f, 0.5f, 15.f), 100.f, PhysicsLayerMask::Of({1}));
  ASSERT_TRUE(hit);
  EXPECT_NEAR(hit->distance, 5.f - std::sqrt(0.75f), 1e-4f);
  EXPECT_NEAR(hit->normal.y, 0.5f, 1e-4f);
}
}  // namespace
