// A body moved by the physics step: gravity, forces and torques. A node with a rigid body
// is driven by physics (its transform is written after each fixed step); it needs a
// collider on the same node. Kinematic bodies follow their node instead.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

class btRigidBody;

namespace engine {

class PhysicsEntry;

enum class ForceMode {
  Force,           // mass-dependent, applied over one fixed step
  Acceleration,    // mass-independent, over one fixed step
  Impulse,         // mass-dependent, at once
  VelocityChange,  // mass-independent, at once
};

// The body uses the first collider of its node for its shape and mass distribution; until
// the node has an active collider it is inert, and forces added meanwhile wait for it.
// Fields may be changed at any time: the world re-reads them before each fixed step.
class RigidBody : public Component {
 public:
  RigidBody() = default;
  explicit RigidBody(float bodyMass, bool gravity = true) : mass(bodyMass), useGravity(gravity) {}

  float mass = 1.f;
  bool useGravity = true;
  bool isKinematic = false;
  float drag = 0.f;           // linear: v is divided by (1 + drag * dt) every step
  float angularDrag = 0.05f;  // the same for the angular velocity

  // Forces and torques in world axes. Adding one wakes a sleeping body; kinematic bodies
  // ignore them.
  void AddForce(Vec3 force, ForceMode mode = ForceMode::Force);
  void AddTorque(Vec3 torque, ForceMode mode = ForceMode::Force);
  Vec3 Velocity() const;
  void SetVelocity(Vec3 velocity);
  Vec3 AngularVelocity() const;
  // True while the world simulates this body (enabled, not kinematic, collider present).
  bool IsSimulated() const { return entry_ != nullptr; }
  bool IsSleeping() const;

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class PhysicsWorld;

  // Forces and velocity changes asked for before the body joined the world, by ForceMode.
  struct Pending {
    Vec3 linear[4]{Vec3(0.f), Vec3(0.f), Vec3(0.f), Vec3(0.f)};
    Vec3 angular[4]{Vec3(0.f), Vec3(0.f), Vec3(0.f), Vec3(0.f)};
    Vec3 velocity{0.f};
    bool setVelocity = false;
    bool any = false;
  };

  btRigidBody* Body() const;
  // Called by the world once the Bullet body exists.
  void ApplyPending();

  PhysicsEntry* entry_ = nullptr;  // owned by the world; null while not simulated
  Pending pending_;
  bool reportedNoCollider_ = false;
};

}  // namespace engine
