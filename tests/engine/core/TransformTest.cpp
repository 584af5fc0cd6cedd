/*
 * Pins down the rotation helpers, the node tree and the random generator through their public
 * results. Rotations are checked by turning known vectors or by the angle between quaternions, in
 * degrees. Tree tests build a small scene, change poses, parents or sibling places, and read back
 * both world and local values. One test lets components create and destroy nodes while a frame is
 * updating them. The random test relies on shared static state, so it seeds before it compares
 * draws.
 */
#include "engine/core/Random.h"
#include "engine/core/Scene.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace engine;

namespace {
// The tolerance is absolute and applies to each component alone, so calls that compare angles in
// degrees pass a wider one.
void ExpectNear(Vec3 a, Vec3 b, float eps = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}
}  // namespace

TEST(EulerTest, ConventionsAndRoundTrip) {
  // Yaw 90 turns forward into right; pitch 90 turns forward into down.
  ExpectNear(EulerToQuat({0, 90, 0}) * kVecForward, {1, 0, 0});
  ExpectNear(EulerToQuat({90, 0, 0}) * kVecForward, {0, -1, 0});
  ExpectNear(EulerToQuat({0, 0, 90}) * kVecRight, {0, 1, 0});
  // The cases mix angles beyond 180, the zero rotation and a pitch of 89, just short of straight
  // down, where yaw and roll become hard to tell apart.
  const Vec3 cases[] = {{10, 20, 30}, {350, 180, 5}, {45, 270, 300}, {0, 0, 0}, {89, 10, 0}};
  for (Vec3 e : cases) {
    const Vec3 back = QuatToEuler(EulerToQuat(e));
    // Compares the rotations and not the three angles, since different Euler triples can describe
    // one rotation.
    EXPECT_LT(AngleBetween(EulerToQuat(back), EulerToQuat(e)), 0.01f) << e.x << "," << e.y << "," << e.z;
    EXPECT_GE(back.x, 0.f);
    EXPECT_LT(back.y, 360.f);
  }
  // Angles come back wrapped to a positive turn: -90 + 360 = 270.
  ExpectNear(QuatToEuler(EulerToQuat({0, -90, 0})), {0, 270, 0}, 1e-3f);
}

TEST(EulerTest, LookRotationFacesTheDirectionWithWorldUp) {
  const Quat q = LookRotation({1, 0, 1});
  ExpectNear(q * kVecForward, glm::normalize(Vec3(1, 0, 1)));
  // Up stays exactly world up only because the direction is level; a sloping direction would tilt
  // it.
  ExpectNear(q * kVecUp, {0, 1, 0});
  EXPECT_NEAR(QuatToEuler(LookRotation({0, 0, -1})).y, 180.f, 1e-3f);
}

TEST(EulerTest, RotateTowardsNeverOvershoots) {
  const Quat from = QuatIdentity();
  const Quat to = EulerToQuat({0, 90, 0});
  // The two rotations are 90 degrees apart, so a step of 30 ends 30 from the start.
  EXPECT_NEAR(AngleBetween(RotateTowards(from, to, 30.f), from), 30.f, 1e-3f);
  // A step of 500 is more than the 90 that remain, so the result stops at the target.
  EXPECT_LT(AngleBetween(RotateTowards(from, to, 500.f), to), 1e-3f);
}

TEST(TransformTest, WorldAndLocalFollowTheParent) {
  Scene scene;
  auto& parent = scene.CreateNode("parent");
  auto& child = parent.CreateChild("child");
  parent.SetPosition({10, 0, 0});
  parent.SetEulerAngles({0, 90, 0});
  parent.SetLocalScale({2, 2, 2});
  child.SetLocalPosition({0, 0, 1});
  // Scale, then rotation, then translation: (0,0,1) doubles to (0,0,2), yaw 90 turns it to
  // (2,0,0), and the parent's 10 makes x 12.
  ExpectNear(child.Position(), {12, 0, 0});
  child.SetPosition({10, 5, 0});
  // The way back: the world offset from the parent is (0,5,0), yaw leaves y alone, and dividing by
  // the scale of 2 gives 2.5.
  ExpectNear(child.LocalPosition(), {0, 2.5f, 0});
  ExpectNear(child.Forward(), {1, 0, 0});
  child.SetRotation(QuatIdentity());
  // SetRotation sets the world rotation, so the child faces +z although its parent is still turned
  // by 90.
  ExpectNear(child.Forward(), {0, 0, 1});
  ExpectNear(child.LossyScale(), {2, 2, 2});
}

TEST(TransformTest, ReparentKeepsWorldPoseAndSiblingOrderIsEditable) {
  Scene scene;
  auto& a = scene.CreateNode("a");
  auto& b = scene.CreateNode("b");
  b.SetPosition({0, 3, 0});
  auto& c = a.CreateChild("c");
  c.SetPosition({1, 1, 1});
  c.SetParent(&b);
  ExpectNear(c.Position(), {1, 1, 1});
  // The world pose is kept by recomputing the local one: y is 1 - 3 = -2 under the new parent.
  ExpectNear(c.LocalPosition(), {1, -2, 1});
  auto& d = b.CreateChild("d");
  auto& e = b.CreateChild("e");
  e.SetSiblingIndex(0);
  EXPECT_EQ(e.SiblingIndex(), 0);
  // Moving e from place 2 to the front pushes c and d back by one each.
  EXPECT_EQ(c.SiblingIndex(), 1);
  EXPECT_EQ(d.SiblingIndex(), 2);
  // c is already a child of b, so this would close a loop in the tree.
  EXPECT_THROW(b.SetParent(&c), std::logic_error);
}

// Sibling indices are kept, not searched: after every kind of change of a node's children
// each child must still answer its place in the list.
TEST(TransformTest, SiblingIndicesFollowEveryChangeOfTheChildren) {
  struct Case {
    const char* what;
    std::function<void(Scene&, SceneNode& parent, SceneNode& other)> change;
    std::string order;  // names of the parent's children afterwards
  };
  // Every case starts from children a b c d e. The index given is the place after the move: b
  // taken out leaves a c d e, and put in at 3 gives a c d b e.
  const std::vector<Case> cases{
      {"move forward", [](Scene&, SceneNode& p, SceneNode&) { p.Child(1).SetSiblingIndex(3); }, "acdbe"},
      {"move back", [](Scene&, SceneNode& p, SceneNode&) { p.Child(3).SetSiblingIndex(0); }, "dabce"},
      {"clamped past the end", [](Scene&, SceneNode& p, SceneNode&) { p.Child(0).SetSiblingIndex(99); }, "bcdea"},
      {"clamped before the start", [](Scene&, SceneNode& p, SceneNode&) { p.Child(4).SetSiblingIndex(-3); }, "eabcd"},
      {"moved to another parent", [](Scene&, SceneNode& p, SceneNode& o) { p.Child(1).SetParent(&o); }, "acde"},
      {"taken back at the end", [](Scene&, SceneNode& p, SceneNode& o) {
         // The other parent already holds x at 0, so a arrives there as child 1, which is the
         // index the next line takes back.
         p.Child(0).SetParent(&o);
         o.Child(1).SetParent(&p);
       }, "bcdea"},
      {"destroyed", [](Scene& s, SceneNode& p, SceneNode&) { s.Destroy(p.Child(2)); }, "abde"},
      {"a new child", [](Scene&, SceneNode& p, SceneNode&) { p.CreateChild("f"); }, "abcdef"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Scene scene;
    auto& parent = scene.CreateNode("parent");
    auto& other = scene.CreateNode("other");
    other.CreateChild("x");
    for (const char* name : {"a", "b", "c", "d", "e"}) parent.CreateChild(name);
    c.change(scene, parent, other);
    std::string order;
    for (size_t i = 0; i < parent.ChildCount(); ++i) {
      order += parent.Child(i).Name();
      // Checked apart from the order below: the list can be right while a stored index is stale.
      EXPECT_EQ(parent.Child(i).SiblingIndex(), static_cast<int>(i)) << parent.Child(i).Name();
    }
    EXPECT_EQ(order, c.order);
    for (size_t i = 0; i < other.ChildCount(); ++i) EXPECT_EQ(other.Child(i).SiblingIndex(), static_cast<int>(i));
    EXPECT_EQ(other.SiblingIndex(), 1) << "top-level nodes are numbered too";
  }
}

TEST(TransformTest, ActiveInHierarchyFollowsAncestors) {
  Scene scene;
  auto& a = scene.CreateNode("a");
  auto& b = a.CreateChild("b");
  a.SetActive(false);
  EXPECT_TRUE(b.ActiveSelf());
  EXPECT_FALSE(b.ActiveInHierarchy());
  b.SetParent(nullptr);
  // b's own flag was true all along; only the inactive ancestor held it back, so moving to the top
  // level makes it active again.
  EXPECT_TRUE(b.ActiveInHierarchy());
}

namespace {
struct Spawner : Component {
  int updates = 0;
  void OnUpdate(float) override {
    ++updates;
    // Changing the tree from inside a step must be safe.
    auto& n = GetScene().CreateNode("spawned");
    n.AddComponent<Spawner>();
    // Only the first node removes itself; spawned ones stay and keep spawning, which gives the
    // doubling the test counts.
    if (Node().Name() == "root") GetScene().Destroy(Node());
  }
};
}  // namespace

TEST(TransformTest, TreeChangesDuringUpdateAreSafe) {
  Scene scene;
  scene.CreateNode("root").AddComponent<Spawner>();
  scene.RunCreationSteps();
  for (int i = 0; i < 4; ++i) scene.Frame(1.f / 60);
  int count = 0;
  scene.WalkNodes([&](SceneNode&) { ++count; });
  // Frame 1: root spawns one and goes; a spawner starts the frame after its creation and from
  // then on spawns one per frame: 1, 2, 4, 8 spawned nodes after frames 1..4.
  EXPECT_EQ(count, 8);
}

TEST(RandomTest, RangesAndSeeding) {
  Random::Seed(42);
  const int a = Random::Range(0, 10);
  // Seeding again with the same number restarts the sequence, so the first draw repeats.
  Random::Seed(42);
  EXPECT_EQ(Random::Range(0, 10), a);
  // An empty integer range gives its lower bound.
  EXPECT_EQ(Random::Range(5, 5), 5);
  bool sawMin = false, sawMaxMinusOne = false;
  // Integers leave out the upper bound, so 3 to 7 yields four values; with 2000 draws, missing the
  // 3 or the 6 is practically impossible. The float range may include its upper bound.
  for (int i = 0; i < 2000; ++i) {
    const int v = Random::Range(3, 7);
    ASSERT_GE(v, 3);
    ASSERT_LT(v, 7);
    sawMin |= v == 3;
    sawMaxMinusOne |= v == 6;
    const float f = Random::Range(1.f, 2.f);
    ASSERT_GE(f, 1.f);
    ASSERT_LE(f, 2.f);
  }
  EXPECT_TRUE(sawMin && sawMaxMinusOne);
  // Only the difference counts, because the draws above have already moved the counter.
  const uint64_t before = Random::DrawCount();
  (void)Random::Value();
  EXPECT_EQ(Random::DrawCount(), before + 1);
}
