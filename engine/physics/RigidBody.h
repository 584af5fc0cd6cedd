// A body moved by the physics step: gravity, forces and torques. A node with a rigid body
// is driven by physics (its transform is written after each fixed step); it needs a
// collider on the same node. Kinematic bodies follow their node instead.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

enum class ForceMode {
  Force,           // mass-dependent, applied over one fixed step
  Acceleration,    // mass-independent, over one fixed step
  Impulse,         // mass-dependent, at once
  VelocityChange,  // mass-independent, at once
};

class RigidBody : public Component {
 public:
  float mass = 1.f;
  bool useGravity = true;
  bool isKinematic = false;
  float drag = 0.f;
  float angularDrag = 0.05f;

  void AddForce(Vec3 force, ForceMode mode = ForceMode::Force);
  void AddTorque(Vec3 torque, ForceMode mode = ForceMode::Force);
  Vec3 Velocity() const;
  void SetVelocity(Vec3 velocity);
  Vec3 AngularVelocity() const;

  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace engine
