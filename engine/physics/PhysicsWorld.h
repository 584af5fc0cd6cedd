// The scene's physics: colliders and rigid bodies on Bullet, ray casts against a layer mask,
// and collision-begin callbacks. Stepped in the FixedStep stage (0.02 s of game time).
//
// Colliders without a (non-kinematic) rigid body follow their nodes; they are synced before
// every ray cast and step, skipping nodes whose TransformVersion did not change. After a
// step, the rigid bodies write their poses to their nodes, then every contact that began
// in the step calls OnCollisionBegin(other) on each component of both nodes (disabled ones
// too; components being destroyed not): node-driven colliders meet each other too (unless
// either does not report contacts, Collider::reportsContacts), pairs
// are collected first and delivered afterwards, in the order the colliders were added, and a
// pair is skipped when either node was destroyed or deactivated by an earlier delivery.
// Several colliders of the same two nodes beginning at once give one delivery. Two
// colliders of one node never meet. All layers meet each other.
#pragma once

#include "engine/core/Ray.h"
#include "engine/core/SceneService.h"
#include "engine/physics/PhysicsLayerMask.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>

namespace engine {

class Collider;
class RigidBody;
class Scene;
class SceneNode;

struct RaycastHit {
  Vec3 point{0.f};
  Vec3 normal{0.f};
  float distance = 0.f;
  SceneNode* node = nullptr;  // valid for the rest of the frame
  Collider* collider = nullptr;
};

class PhysicsWorld : public SceneService {
 public:
  explicit PhysicsWorld(Scene& scene);
  ~PhysicsWorld() override;

  // Read before each step.
  Vec3 gravity{0.f, -9.81f, 0.f};

  // Nearest collider on `mask` hit by `ray` within `maxDistance` (clamped to 1e6), exact for
  // boxes and spheres. Inactive and disabled colliders are not in the world; a ray starting
  // inside a collider does not hit that collider.
  std::optional<RaycastHit> Raycast(const Ray& ray, float maxDistance, PhysicsLayerMask mask);

  // Called by colliders and bodies as they become active or inactive; repeated calls are
  // harmless.
  void Add(Collider& collider);
  void Remove(Collider& collider);
  void Add(RigidBody& body);
  void Remove(RigidBody& body);

  // One fixed step: sync, simulate, write bodies back, deliver begun contacts. The scene
  // calls it in FrameStage::FixedStep; tests and benchmarks may call it directly.
  void Step(float dt);

  // Colliders in the world, pairs touching after the last step, and the steps in which
  // Bullet actually ran (a step with nothing moved and every body asleep is skipped).
  size_t ColliderCount() const;
  size_t TouchingPairCount() const;
  uint64_t SimulatedSteps() const;

  void OnStage(FrameStage stage, float dt) override;
  FrameStages Stages() const override { return StageBit(FrameStage::FixedStep); }
  void OnComponentDisabled(Component& component) override;
  void OnNodeDestroyed(SceneNode& node) override;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine
