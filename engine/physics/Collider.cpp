#include "engine/physics/Collider.h"

#include "engine/core/Scene.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

void Collider::OnEnable() { GetScene().Service<PhysicsWorld>().Add(*this); }

void Collider::OnDisable() {
  // The world may already be gone while the scene tears down.
  if (PhysicsWorld* world = GetScene().FindService<PhysicsWorld>()) world->Remove(*this);
}

}  // namespace engine
