// One collider's presence in the Bullet world: its shape, the collision object that follows
// the node, and, while a rigid body drives the node, the dynamic body that replaces it.
// Internal to engine/physics: game code sees Collider and RigidBody only.
#pragma once

#include "engine/core/Math.h"

#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <memory>

namespace engine {

class BoxCollider;
class Collider;
class RigidBody;
class SphereCollider;
class SceneNode;

class PhysicsEntry {
 public:
  // `collider` is a BoxCollider or a SphereCollider (the world checks).
  PhysicsEntry(uint32_t id, Collider& collider);
  ~PhysicsEntry();
  PhysicsEntry(const PhysicsEntry&) = delete;
  PhysicsEntry& operator=(const PhysicsEntry&) = delete;

  uint32_t Id() const { return id_; }
  Collider& GetCollider() const { return *collider_; }
  SceneNode& Node() const { return *node_; }
  int Layer() const { return layer_; }
  // The object now in the Bullet world: the dynamic body while there is one.
  btCollisionObject& Object() { return body_ ? static_cast<btCollisionObject&>(*body_) : object_; }
  btRigidBody* Body() const { return body_.get(); }
  RigidBody* Owner() const { return owner_; }

  // Pulls the node's pose and the collider's shape into Bullet when either changed since
  // the last call. Returns true when the object moved or changed shape or layer.
  bool Sync();
  // Moved, reshaped or new since the last step; the step only wakes such objects.
  bool MovedSinceStep() const { return moved_; }
  void ClearMoved() { moved_ = false; }

  // Node-driven colliders do not go through Bullet's narrow phase (nothing needs their
  // contact points): this exact test of the two shapes, as they are now, says whether they
  // touch or overlap within `slop`.
  bool Touches(const PhysicsEntry& other, float slop) const;
  bool IsSphere() const { return sphere_ != nullptr; }
  // Exact ray test of the shape as it is now: the distance along the unit direction `dir`
  // at which the ray enters the shape, within `maxDistance`, and the surface normal there.
  // A ray starting inside the shape does not hit it.
  bool Raycast(const btVector3& from, const btVector3& dir, float maxDistance, float& distance,
               btVector3& normal) const;

  // Replaces the node-driven object by a dynamic body (the caller swaps them in the world).
  btRigidBody& CreateBody(RigidBody& owner, const btVector3& gravity);
  void DestroyBody();
  // Mass, gravity and drag of the owner, re-read before each step.
  void SyncBodySettings(const btVector3& gravity);
  // Writes the dynamic body's pose back to the node after a step.
  void WriteBack();

 private:
  void ReadShape(Vec3 lossyScale);
  btTransform NodeTransform() const;
  void UpdateMass();

  uint32_t id_;
  Collider* collider_;
  SceneNode* node_;
  const BoxCollider* box_;        // exactly one of these two is set
  const SphereCollider* sphere_;
  std::unique_ptr<btConvexInternalShape> shape_;
  btCollisionObject object_;
  std::unique_ptr<btRigidBody> body_;
  RigidBody* owner_ = nullptr;

  // What Bullet was last told, to skip unchanged colliders cheaply.
  uint64_t version_ = 0;  // node TransformVersion; 0 forces the first sync
  int layer_ = -1;
  Vec3 size_{-1.f};
  Vec3 center_{0.f};
  float radius_ = -1.f;
  Vec3 scale_{0.f};
  btVector3 halfExtents_{0.f, 0.f, 0.f};  // world size of the box, margin included
  float worldRadius_ = 0.f;              // world radius of the sphere
  float mass_ = -1.f;
  bool useGravity_ = false;
  float drag_ = -1.f;
  float angularDrag_ = -1.f;
  btVector3 gravity_{0.f, 0.f, 0.f};
  bool moved_ = true;
};

}  // namespace engine
