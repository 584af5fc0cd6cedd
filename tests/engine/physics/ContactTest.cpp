#include "PhysicsTestScene.h"

#include "engine/core/Log.h"

using namespace engine;
using physics_test::ContactLog;
using physics_test::ContactTrace;
using physics_test::PhysicsTest;
using Trace = std::vector<std::string>;

namespace {

// Both moved by their nodes, neither has a rigid body: bullets and enemies meet like this.
class KinematicContactTest : public PhysicsTest {
 protected:
  void SetUp() override {
    PhysicsTest::SetUp();
    bullet = &Sphere("bullet", Vec3(-3.f, 0.f, 0.f), 0.25f, 5);
    enemy = &Box("enemy", Vec3(0.f), Vec3(1.f), 4);
    bullet->AddComponent<ContactLog>();
    enemy->AddComponent<ContactLog>();
    enemy->AddComponent<ContactLog>();  // every component of the node hears it
    Start();
  }
  // Moves the bullet along x one step per frame.
  void MoveBulletTo(float x) {
    bullet->SetPosition(Vec3(x, 0.f, 0.f));
    Frames(1);
  }
  SceneNode* bullet = nullptr;
  SceneNode* enemy = nullptr;
};

TEST_F(KinematicContactTest, BeginIsDeliveredOnceToBothNodes) {
  MoveBulletTo(-2.f);
  MoveBulletTo(-1.f);
  EXPECT_TRUE(ContactTrace().empty()) << "0.25 apart is not a contact";
  MoveBulletTo(-0.6f);  // overlapping by 0.15
  EXPECT_EQ(ContactTrace(), (Trace{"bullet<-enemy", "enemy<-bullet", "enemy<-bullet"}));
  ContactTrace().clear();

  MoveBulletTo(-0.3f);
  MoveBulletTo(0.f);
  Frames(5);  // resting inside, nothing moves
  EXPECT_TRUE(ContactTrace().empty()) << "a lasting contact begins once";

  MoveBulletTo(2.f);   // out again
  MoveBulletTo(0.4f);  // and back in: a new contact
  EXPECT_EQ(ContactTrace(), (Trace{"bullet<-enemy", "enemy<-bullet", "enemy<-bullet"}));
}

TEST_F(KinematicContactTest, ContactsAreMetWhenTheOtherSideMovesOrAppears) {
  // The enemy drives into a bullet at rest.
  bullet->SetPosition(Vec3(0.f, 0.f, 5.f));
  Frames(1);
  enemy->SetPosition(Vec3(0.f, 0.f, 4.5f));
  Frames(1);
  EXPECT_EQ(ContactTrace().size(), 3u);
  ContactTrace().clear();

  // A collider enabled where another already is: contact begins on the next step.
  enemy->SetActive(false);
  Frames(1);
  enemy->SetActive(true);
  Frames(1);
  EXPECT_EQ(ContactTrace().size(), 3u);
}

TEST_F(KinematicContactTest, CollidersOfOneNodeNeverMeetEachOther) {
  enemy->AddComponent<SphereCollider>(2.f);  // overlaps the enemy's own box
  Frames(3);
  EXPECT_TRUE(ContactTrace().empty());
}

TEST_F(KinematicContactTest, DisabledComponentsStillHearAndDestroyedOnesDoNot) {
  const auto logs = enemy->GetComponents<ContactLog>();
  logs[0]->SetEnabled(false);
  scene.Destroy(*logs[1]);
  Frames(1);  // the destroy takes effect
  MoveBulletTo(-0.6f);
  EXPECT_EQ(ContactTrace(), (Trace{"bullet<-enemy", "enemy<-bullet"}));
}

TEST_F(KinematicContactTest, AColliderThatDoesNotReportContactsIsStillHitByRaysAndReportsOnceSwitchedBack) {
  BoxCollider& box = *enemy->GetComponent<BoxCollider>();
  box.reportsContacts = false;
  MoveBulletTo(-0.6f);
  MoveBulletTo(0.f);
  EXPECT_TRUE(ContactTrace().empty()) << "the bullet passes through unreported";
  auto hit = Physics().Raycast(Ray{Vec3(0.f, 5.f, 0.2f), Vec3(0.f, -1.f, 0.f)}, 10.f, PhysicsLayerMask::All());
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->node, enemy) << "rays still see it";

  box.reportsContacts = true;
  Frames(2);
  EXPECT_TRUE(ContactTrace().empty()) << "nothing moved yet";
  MoveBulletTo(0.1f);  // the contact under way is met as beginning
  EXPECT_EQ(ContactTrace(), (Trace{"bullet<-enemy", "enemy<-bullet", "enemy<-bullet"}));
}

TEST_F(PhysicsTest, ABodyLandsOnAColliderThatDoesNotReportContactsAndTheContactIsReported) {
  SceneNode& ground = Box("ground", Vec3(0.f), Vec3(20.f, 1.f, 20.f), 1);
  ground.GetComponent<BoxCollider>()->reportsContacts = false;
  SceneNode& crate = Box("crate", Vec3(0.f, 3.f, 0.f));
  ground.AddComponent<ContactLog>();
  crate.AddComponent<ContactLog>();
  Start();
  crate.AddComponent<RigidBody>();
  Frames(50);
  EXPECT_NEAR(crate.Position().y, 1.f, 0.05f) << "stopped by the ground";
  EXPECT_EQ(ContactTrace(), (Trace{"ground<-crate", "crate<-ground"}));
}

// Callbacks that destroy or deactivate nodes while contacts are being delivered.
TEST_F(PhysicsTest, DestroyingNodesInsideCollisionCallbacksIsSafe) {
  // One bullet enters three enemies in the same step. It destroys itself on the first hit
  // (as a bullet does) and destroys the enemy it hit; the second enemy deactivates the third.
  SceneNode& bullet = Sphere("bullet", Vec3(0.f, 10.f, 0.f), 0.5f, 5);
  bullet.AddComponent<ContactLog>([this](ContactLog& self, SceneNode& other) {
    scene.Destroy(other);
    scene.Destroy(self.Node());
  });
  for (const char* name : {"e1", "e2", "e3"}) Box(name, Vec3(0.f), Vec3(1.f), 4).AddComponent<ContactLog>();
  // The enemies touch each other already; let those contacts go first.
  Start();
  Frames(1);
  ContactTrace().clear();
  SceneNode& e3 = *scene.Root().FindChild("e3");
  scene.Root().FindChild("e2")->AddComponent<ContactLog>([&](ContactLog&, SceneNode&) { e3.SetActive(false); });

  bullet.SetPosition(Vec3(0.f));
  Frames(1);
  // Pairs in order of creation: (bullet, e1) first. Both sides hear it; the later pairs
  // with the bullet are skipped, since it is being destroyed.
  EXPECT_EQ(ContactTrace(), (Trace{"bullet<-e1", "e1<-bullet"}));
  EXPECT_EQ(scene.Root().FindChild("bullet"), nullptr);
  EXPECT_EQ(scene.Root().FindChild("e1"), nullptr);
  EXPECT_EQ(Physics().ColliderCount(), 2u);

  // Nothing of the destroyed nodes is left behind: more steps and rays are fine.
  Frames(3);
  auto hit = Physics().Raycast(Ray{Vec3(0.f, 10.f, 0.f), Vec3(0.f, -1.f, 0.f)}, 100.f, PhysicsLayerMask::All());
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->node->Name(), "e2");
}

TEST_F(PhysicsTest, NodesDeactivatedByAnEarlierDeliveryAreSkipped) {
  SceneNode& a = Box("a", Vec3(5.f, 0.f, 0.f));
  SceneNode& b = Box("b", Vec3(0.f));
  SceneNode& c = Box("c", Vec3(0.f, 0.f, 0.5f));
  a.AddComponent<ContactLog>([&](ContactLog&, SceneNode&) { c.SetActive(false); });
  b.AddComponent<ContactLog>();
  c.AddComponent<ContactLog>();
  Start();
  Frames(1);
  ContactTrace().clear();
  a.SetPosition(Vec3(0.f, 0.f, 0.2f));  // a enters b and c together
  Frames(1);
  EXPECT_EQ(ContactTrace(), (Trace{"a<-b", "b<-a"}));
}

TEST_F(PhysicsTest, ColliderWithoutAShapeIsReportedByName) {
  LogCapture log;
  scene.CreateNode("odd").AddComponent<Collider>();
  Start();
  EXPECT_EQ(log.Count(LogLevel::Error, "'odd'"), 1);
  EXPECT_EQ(Physics().ColliderCount(), 0u);
}

}  // namespace
