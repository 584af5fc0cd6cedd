// The physics world steps bodies in the air without the solver's iterations and without the
// continuous-collision prediction nobody asks for. Both shortcuts must leave every body
// exactly where Bullet's own world and solver put it: the same bits, step after step, in the
// air, landing, tumbling, touching each other and at rest.
#include "engine/physics/ContactFreeSolver.h"
#include "engine/physics/DynamicsWorld.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

namespace {

constexpr float kStep = 0.02f;

// A Bullet world of one kind, with a ground box that is node-driven (kinematic, as the
// engine's colliders are) and a few tumbling boxes and spheres.
template <class World, class Solver>
struct Rig {
  Rig() : dispatcher(&config), world(&dispatcher, &broadphase, &solver, &config) {
    world.setGravity(btVector3(0.f, -9.81f, 0.f));
    ground.setCollisionShape(&groundShape);
    ground.setCollisionFlags(btCollisionObject::CF_KINEMATIC_OBJECT);
    world.addCollisionObject(&ground);
    for (int i = 0; i < 4; ++i) {
      btCollisionShape* shape = i % 2 ? static_cast<btCollisionShape*>(&sphere) : &box;
      btVector3 inertia(0.f, 0.f, 0.f);
      shape->calculateLocalInertia(1.f, inertia);
      btRigidBody::btRigidBodyConstructionInfo info(1.f, nullptr, shape, inertia);
      // Two of them start close enough to meet in the air.
      info.m_startWorldTransform.setOrigin(btVector3(0.3f * float(i), 1.f + 0.7f * float(i), 0.f));
      info.m_startWorldTransform.setRotation(btQuaternion(btVector3(1.f, 0.f, 1.f).normalized(), 0.4f * float(i)));
      bodies.push_back(std::make_unique<btRigidBody>(info));
      bodies.back()->setDamping(0.f, 0.05f);
      world.addRigidBody(bodies.back().get());
    }
  }
  ~Rig() {
    // Everything still in the world, a test's own objects too.
    for (int i = world.getNumCollisionObjects(); i-- > 0;) {
      btCollisionObject* o = world.getCollisionObjectArray()[i];
      if (btRigidBody* body = btRigidBody::upcast(o))
        world.removeRigidBody(body);
      else
        world.removeCollisionObject(o);
    }
  }

  // The pushes a torn-off part gets every step, as a force and a torque.
  bool Step(int step) {
    for (size_t i = 0; i < bodies.size(); ++i) {
      btRigidBody& b = *bodies[i];
      b.applyCentralForce(step == 0 ? btVector3(20.f * float(i), 150.f, 30.f) : btVector3(0.f, 0.f, -2.f));
      b.applyTorque(btVector3(0.3f, 0.1f * float(i), 0.2f));
      b.activate(true);
    }
    world.stepSimulation(kStep, 0, kStep);
    for (int i = 0; i < dispatcher.getNumManifolds(); ++i)
      if (dispatcher.getManifoldByIndexInternal(i)->getNumContacts() > 0) return true;
    return false;
  }

  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher;
  btDbvtBroadphase broadphase;
  Solver solver;
  World world;
  btBoxShape groundShape{btVector3(20.f, 0.5f, 20.f)};
  btCollisionObject ground;
  btBoxShape box{btVector3(0.2f, 0.3f, 0.5f)};
  btSphereShape sphere{0.25f};
  std::vector<std::unique_ptr<btRigidBody>> bodies;
};

bool SameBits(const btRigidBody& a, const btRigidBody& b) {
  const btTransform& ta = a.getWorldTransform();
  const btTransform& tb = b.getWorldTransform();
  return std::memcmp(&ta, &tb, sizeof ta) == 0 &&
         std::memcmp(&a.getLinearVelocity(), &b.getLinearVelocity(), sizeof(btVector3)) == 0 &&
         std::memcmp(&a.getAngularVelocity(), &b.getAngularVelocity(), sizeof(btVector3)) == 0;
}

TEST(LeanStep, BodiesMoveBitForBitAsBulletsOwnWorldMovesThem) {
  Rig<btDiscreteDynamicsWorld, btSequentialImpulseConstraintSolver> plain;
  Rig<engine::DynamicsWorld, engine::ContactFreeSolver> lean;
  int airSteps = 0;
  int contactSteps = 0;
  for (int step = 0; step < 400; ++step) {
    const bool touching = plain.Step(step);
    EXPECT_EQ(lean.Step(step), touching) << "step " << step;
    (touching ? contactSteps : airSteps) += 1;
    for (size_t i = 0; i < plain.bodies.size(); ++i)
      ASSERT_TRUE(SameBits(*plain.bodies[i], *lean.bodies[i])) << "body " << i << " after step " << step;
  }
  // Both ways through the solver were taken: the short one in the air, the full one on contact.
  EXPECT_GT(airSteps, 10);
  EXPECT_GT(contactSteps, 100);
  EXPECT_GT(lean.solver.ContactFreeBatches(), 10u);
  EXPECT_LT(lean.bodies[0]->getWorldTransform().getOrigin().y(), 1.f) << "the bodies came down onto the ground";
}

// A fast small sphere aimed at a thin wall, with continuous collision asked for.
template <class R>
void AimAtWall(R& rig, btCollisionObject& wall, btBoxShape& wallShape) {
  btRigidBody& fast = *rig.bodies[1];
  fast.setCcdMotionThreshold(0.01f);
  fast.setCcdSweptSphereRadius(0.2f);
  wall.setCollisionShape(&wallShape);
  wall.getWorldTransform().setOrigin(btVector3(0.f, 3.f, 3.f));
  rig.world.addCollisionObject(&wall);
  fast.setGravity(btVector3(0.f, 0.f, 0.f));
  fast.getWorldTransform().setOrigin(btVector3(0.f, 3.f, 0.f));
  fast.setLinearVelocity(btVector3(0.f, 0.f, 400.f));  // 8 units a step: it would pass the wall
}

TEST(LeanStep, ABodyThatAsksForContinuousCollisionGetsTheWorldsOwnSweep) {
  // The walls outlive the rigs, which take them out of their worlds.
  btBoxShape wallShape(btVector3(5.f, 5.f, 0.05f));
  btCollisionObject plainWall;
  btCollisionObject leanWall;
  Rig<btDiscreteDynamicsWorld, btSequentialImpulseConstraintSolver> plain;
  Rig<engine::DynamicsWorld, engine::ContactFreeSolver> lean;
  AimAtWall(plain, plainWall, wallShape);
  AimAtWall(lean, leanWall, wallShape);
  for (int step = 0; step < 5; ++step) {
    plain.world.stepSimulation(kStep, 0, kStep);
    lean.world.stepSimulation(kStep, 0, kStep);
    ASSERT_TRUE(SameBits(*plain.bodies[1], *lean.bodies[1])) << "after step " << step;
  }
  EXPECT_LT(lean.bodies[1]->getWorldTransform().getOrigin().z(), 3.f) << "stopped at the wall";
}

}  // namespace
