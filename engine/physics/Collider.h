// Collision shapes on nodes. A collider follows its node (position, rotation, scale) and
// sits on its node's physics layer; ray casts and contacts see it while it is active and
// enabled. Contacts are reported to the components of both nodes (OnCollisionBegin).
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class Collider : public Component {
 public:
  Vec3 center{0.f};  // local offset of the shape
  // Contacts between two node-driven colliders are reported only while both report them. One
  // that does not still stops bodies (and its contacts with them are reported) and is hit by
  // rays: for shapes riding on something that reports for them, which would otherwise be
  // tested against their neighbours in every step they move. Switched back on, a contact
  // under way is reported as beginning when either side next moves.
  bool reportsContacts = true;

  void OnEnable() override;
  void OnDisable() override;
};

class BoxCollider : public Collider {
 public:
  BoxCollider() = default;
  explicit BoxCollider(Vec3 boxSize) : size(boxSize) {}
  Vec3 size{1.f, 1.f, 1.f};  // local, before the node's scale
};

class SphereCollider : public Collider {
 public:
  SphereCollider() = default;
  explicit SphereCollider(float sphereRadius) : radius(sphereRadius) {}
  float radius = 0.5f;  // local, scaled by the node's largest scale axis
};

}  // namespace engine
