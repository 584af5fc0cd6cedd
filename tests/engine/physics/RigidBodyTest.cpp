#include "PhysicsTestScene.h"

#include "engine/core/Log.h"

#include <cmath>

using namespace engine;
using physics_test::ContactLog;
using physics_test::ContactTrace;
using physics_test::PhysicsTest;

namespace {

float AngleDegrees(Quat a, Quat b) { return AngleBetween(a, b); }

// Applies a force and a torque every fixed step, as a part flying off an enemy does.
class Pusher : public Component {
 public:
  Vec3 force{0.f};
  Vec3 torque{0.f};
  void OnFixedUpdate(float) override {
    if (auto* body = Node().GetComponent<RigidBody>()) {
      body->AddForce(force, ForceMode::Force);
      body->AddTorque(torque, ForceMode::Force);
    }
  }
};

TEST_F(PhysicsTest, ABodyAddedAtRunTimeFallsMovesAndTurnsUnderForceAndTorque) {
  SceneNode& part = Box("part", Vec3(0.f, 10.f, 0.f), Vec3(0.5f));
  SceneNode& marker = scene.CreateNode("marker", &part);  // children ride along
  marker.SetLocalPosition(Vec3(0.f, 1.f, 0.f));
  auto& pusher = part.AddComponent<Pusher>();
  Start();
  Frames(3);
  EXPECT_EQ(part.Position(), Vec3(0.f, 10.f, 0.f)) << "no body yet: the node stays put";

  RigidBody& body = part.AddComponent<RigidBody>();
  EXPECT_TRUE(body.IsSimulated());
  body.AddForce(Vec3(0.f, 0.f, 50.f));  // once, at the start, as a force
  pusher.force = Vec3(2.f, 0.f, 0.f);
  pusher.torque = Vec3(0.f, 0.f, 0.1f);
  const Quat startRotation = part.Rotation();
  Frames(50);  // one second

  const Vec3 p = part.Position();
  // Falls about g/2 in one second; pushed along +x by 2 N on 1 kg (about 1 m); the start
  // push of 50 N over one step gave 1 m/s along z.
  EXPECT_NEAR(p.y, 10.f - 0.5f * 9.81f, 0.2f);
  EXPECT_NEAR(p.x, 1.f, 0.1f);
  EXPECT_NEAR(p.z, 1.f, 0.05f);
  EXPECT_GT(AngleDegrees(startRotation, part.Rotation()), 10.f);
  EXPECT_GT(body.AngularVelocity().z, 0.f);
  EXPECT_NEAR(marker.Position().y, p.y + part.Up().y, 1e-3f);
}

struct ModeCase {
  ForceMode mode;
  float expectedSpeed;  // after one fixed step, mass 2, 10 units along x
};

TEST_F(PhysicsTest, ForceModesFollowMassAndStep) {
  const ModeCase cases[] = {
      {ForceMode::Force, 10.f / 2.f * 0.02f},
      {ForceMode::Acceleration, 10.f * 0.02f},
      {ForceMode::Impulse, 10.f / 2.f},
      {ForceMode::VelocityChange, 10.f},
  };
  Start();
  float x = 0.f;
  for (const ModeCase& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.mode));
    SceneNode& n = Box("b", Vec3(x, 0.f, 0.f));
    x += 10.f;
    RigidBody& body = n.AddComponent<RigidBody>(2.f, false);
    body.drag = 0.f;
    body.AddForce(Vec3(10.f, 0.f, 0.f), c.mode);
    Frames(1);
    EXPECT_NEAR(body.Velocity().x, c.expectedSpeed, 1e-4f);
    Frames(1);
    EXPECT_NEAR(body.Velocity().x, c.expectedSpeed, 1e-4f) << "applied once, not again";
  }
}

TEST_F(PhysicsTest, ForcesAddedBeforeTheBodyHasAColliderWaitForIt) {
  SceneNode& n = scene.CreateNode("late");
  Start();
  LogCapture log;
  RigidBody& body = n.AddComponent<RigidBody>(1.f, false);
  body.AddForce(Vec3(0.f, 0.f, 4.f), ForceMode::VelocityChange);
  Frames(1);
  EXPECT_FALSE(body.IsSimulated());
  EXPECT_EQ(log.Count(LogLevel::Error, "'late'"), 1) << "a body without a collider is reported";
  Frames(1);
  EXPECT_EQ(log.Count(LogLevel::Error, "'late'"), 1) << "once";
  n.AddComponent<SphereCollider>();
  EXPECT_TRUE(body.IsSimulated());
  Frames(1);
  EXPECT_NEAR(body.Velocity().z, 4.f, 1e-4f);
}

TEST_F(PhysicsTest, ABodyLandsOnAStaticColliderSleepsAndWakesForAForce) {
  SceneNode& ground = Box("ground", Vec3(0.f), Vec3(20.f, 1.f, 20.f), 1);
  SceneNode& crate = Box("crate", Vec3(0.f, 3.f, 0.f));
  ground.AddComponent<ContactLog>();
  crate.AddComponent<ContactLog>();
  Start();
  RigidBody& body = crate.AddComponent<RigidBody>();
  Frames(50);
  EXPECT_NEAR(crate.Position().y, 1.f, 0.05f) << "resting on the ground's top face";
  // The ground was added first, so it hears first.
  EXPECT_EQ(ContactTrace(), (std::vector<std::string>{"ground<-crate", "crate<-ground"}));

  Frames(200);  // at rest for a few seconds: it sleeps
  EXPECT_TRUE(body.IsSleeping());
  const Vec3 rest = crate.Position();
  body.AddForce(Vec3(0.f, 0.f, 500.f));
  Frames(1);
  EXPECT_FALSE(body.IsSleeping());
  EXPECT_GT(crate.Position().z, rest.z);
}

TEST_F(PhysicsTest, ABodyPushedEveryStepNeverSleeps) {
  Box("ground", Vec3(0.f), Vec3(200.f, 1.f, 200.f), 1);
  SceneNode& crate = Box("crate", Vec3(0.f, 1.f, 0.f));
  // A push too weak to move it against friction: it would fall asleep if forces did not wake it.
  crate.AddComponent<Pusher>().force = Vec3(0.01f, 0.f, 0.f);
  Start();
  RigidBody& body = crate.AddComponent<RigidBody>();
  for (int i = 0; i < 300; ++i) {
    Frames(1);
    ASSERT_FALSE(body.IsSleeping()) << "step " << i;
  }
}

TEST_F(PhysicsTest, KinematicAndRemovedBodiesLeaveTheNodeToItsOwner) {
  SceneNode& n = Box("n", Vec3(0.f, 5.f, 0.f));
  Start();
  RigidBody& body = n.AddComponent<RigidBody>();
  Frames(10);
  EXPECT_LT(n.Position().y, 5.f);
  body.isKinematic = true;
  Frames(1);
  const Vec3 held = n.Position();
  Frames(10);
  EXPECT_EQ(n.Position(), held) << "kinematic: the node drives it";
  body.AddForce(Vec3(0.f, 100.f, 0.f), ForceMode::Impulse);
  EXPECT_EQ(body.Velocity(), Vec3(0.f));

  body.isKinematic = false;
  Frames(5);
  EXPECT_LT(n.Position().y, held.y);
  // Someone moves the physics-driven node: the body jumps there.
  n.SetPosition(Vec3(0.f, 50.f, 0.f));
  Frames(1);
  EXPECT_NEAR(n.Position().y, 50.f, 0.1f);

  scene.Destroy(body);
  Frames(1);
  const Vec3 stopped = n.Position();
  Frames(10);
  EXPECT_EQ(n.Position(), stopped);
  auto hit = Physics().Raycast(Ray{Vec3(0.f, 100.f, 0.f), Vec3(0.f, -1.f, 0.f)}, 200.f, PhysicsLayerMask::All());
  ASSERT_TRUE(hit);
  EXPECT_NEAR(hit->point.y, stopped.y + 0.5f, 1e-3f) << "the collider stays where the body left it";
}

}  // namespace

namespace {
TEST_F(PhysicsTest, ASleepingBodyWakesWhenANodeDrivenColliderPushesIntoIt) {
  Box("ground", Vec3(0.f), Vec3(20.f, 1.f, 20.f), 1);
  SceneNode& crate = Box("crate", Vec3(0.f, 1.f, 0.f));
  SceneNode& pusher = Box("pusher", Vec3(-3.f, 1.f, 0.f));
  Start();
  RigidBody& body = crate.AddComponent<RigidBody>();
  Frames(250);
  ASSERT_TRUE(body.IsSleeping());
  for (int i = 0; i < 40; ++i) {  // sweeps through where the crate rests
    pusher.SetPosition(pusher.Position() + Vec3(0.1f, 0.f, 0.f));
    Frames(1);
  }
  EXPECT_GT(crate.Position().x, 0.3f) << "pushed aside";
}
}  // namespace
