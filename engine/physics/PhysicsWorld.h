// The scene's physics: colliders and rigid bodies on Bullet, ray casts against a layer mask,
// and collision-begin callbacks. Stepped in the FixedStep stage (0.02 s of game time).
#pragma once

#include "engine/core/Ray.h"
#include "engine/core/SceneService.h"
#include "engine/physics/PhysicsLayerMask.h"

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

  Vec3 gravity{0.f, -9.81f, 0.f};

  // Nearest collider on `mask` hit by `ray` within `maxDistance`.
  std::optional<RaycastHit> Raycast(const Ray& ray, float maxDistance, PhysicsLayerMask mask);

  // Called by colliders and bodies as they become active or inactive.
  void Add(Collider& collider);
  void Remove(Collider& collider);
  void Add(RigidBody& body);
  void Remove(RigidBody& body);
  // Forces on bodies (see RigidBody).
  struct BodyAccess;

  void OnStage(FrameStage stage, float dt) override;
  void OnNodeDestroyed(SceneNode& node) override;

  struct Impl;
  Impl& GetImpl() { return *impl_; }

 private:
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine
