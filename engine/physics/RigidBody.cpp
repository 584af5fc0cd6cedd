/*
 * Passes forces, torques and velocities straight to the Bullet body while the world simulates this
 * one, and otherwise collects them in pending_. Enabling registers the body with PhysicsWorld,
 * which sets entry_ once a collider is found and then calls ApplyPending to replay what was
 * collected. Disabling unregisters it, which also drops whatever is still pending.
 */
#include "engine/physics/RigidBody.h"

#include "engine/core/Scene.h"
#include "engine/physics/PhysicsEntry.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {
namespace {

btVector3 ToBt(Vec3 v) { return btVector3(v.x, v.y, v.z); }
Vec3 ToVec(const btVector3& v) { return Vec3(v.x(), v.y(), v.z()); }

void ApplyLinear(btRigidBody& body, const btVector3& v, ForceMode mode) {
  switch (mode) {
    case ForceMode::Force:  // Bullet integrates the summed force over the coming step
      body.applyCentralForce(v);
      break;
    case ForceMode::Acceleration:
      // Dividing by the inverse mass multiplies by the mass: at mass 2 the inverse is 0.5, so an
      // acceleration of 3 becomes a force of 6.
      body.applyCentralForce(v / body.getInvMass());
      break;
    case ForceMode::Impulse:
      body.applyCentralImpulse(v);
      break;
    case ForceMode::VelocityChange:
      body.setLinearVelocity(body.getLinearVelocity() + v);
      break;
  }
}

// World inertia tensor times `a`: the torque that gives angular acceleration `a`.
btVector3 TorqueFor(const btRigidBody& body, const btVector3& a) {
  // Bullet keeps the inertia as a diagonal in body axes, so the vector is turned into those axes,
  // scaled there and turned back.
  const btMatrix3x3& r = body.getWorldTransform().getBasis();
  const btVector3 inv = body.getInvInertiaDiagLocal();
  const btVector3 local = a * r;  // r^T a
  // A zero inverse inertia marks an axis that cannot turn; it gets no torque instead of a division
  // by zero.
  const btVector3 scaled(inv.x() > 0.f ? local.x() / inv.x() : 0.f, inv.y() > 0.f ? local.y() / inv.y() : 0.f,
                         inv.z() > 0.f ? local.z() / inv.z() : 0.f);
  return r * scaled;
}

void ApplyAngular(btRigidBody& body, const btVector3& v, ForceMode mode) {
  switch (mode) {
    case ForceMode::Force:
      body.applyTorque(v);
      break;
    case ForceMode::Acceleration:
      body.applyTorque(TorqueFor(body, v));
      break;
    case ForceMode::Impulse:
      body.applyTorqueImpulse(v);
      break;
    case ForceMode::VelocityChange:
      body.setAngularVelocity(body.getAngularVelocity() + v);
      break;
  }
}

}  // namespace

btRigidBody* RigidBody::Body() const { return entry_ ? entry_->Body() : nullptr; }

void RigidBody::AddForce(Vec3 force, ForceMode mode) {
  if (isKinematic) return;
  if (btRigidBody* body = Body()) {
    ApplyLinear(*body, ToBt(force), mode);
    body->activate(true);  // a sleeping body would ignore it
    return;
  }
  // Summed per mode, since turning an acceleration into a force needs the mass of a body that does
  // not exist yet.
  pending_.linear[static_cast<int>(mode)] += force;
  pending_.any = true;
}

void RigidBody::AddTorque(Vec3 torque, ForceMode mode) {
  if (isKinematic) return;
  if (btRigidBody* body = Body()) {
    ApplyAngular(*body, ToBt(torque), mode);
    body->activate(true);
    return;
  }
  pending_.angular[static_cast<int>(mode)] += torque;
  pending_.any = true;
}

Vec3 RigidBody::Velocity() const {
  if (btRigidBody* body = Body()) return ToVec(body->getLinearVelocity());
  // Pending impulses and velocity changes are not counted here until the body is attached.
  return pending_.setVelocity ? pending_.velocity : Vec3(0.f);
}

void RigidBody::SetVelocity(Vec3 velocity) {
  if (btRigidBody* body = Body()) {
    body->setLinearVelocity(ToBt(velocity));
    body->activate(true);
    return;
  }
  pending_.velocity = velocity;
  pending_.setVelocity = true;
  // A set velocity replaces the instant changes asked for before it, while forces and
  // accelerations stay because they act over the coming step. VelocityChange 2, SetVelocity 5,
  // then VelocityChange 1 along one axis attaches at 6.
  pending_.linear[static_cast<int>(ForceMode::Impulse)] = Vec3(0.f);
  pending_.linear[static_cast<int>(ForceMode::VelocityChange)] = Vec3(0.f);
  pending_.any = true;
}

Vec3 RigidBody::AngularVelocity() const {
  if (btRigidBody* body = Body()) return ToVec(body->getAngularVelocity());
  return Vec3(0.f);
}

bool RigidBody::IsSleeping() const {
  btRigidBody* body = Body();
  return body && !body->isActive();
}

void RigidBody::ApplyPending() {
  btRigidBody* body = Body();
  if (!body || !pending_.any) return;
  // Must come before the loop: it overwrites the velocity, and would erase impulses already
  // applied.
  if (pending_.setVelocity) body->setLinearVelocity(ToBt(pending_.velocity));
  for (int mode = 0; mode < 4; ++mode) {
    if (pending_.linear[mode] != Vec3(0.f)) ApplyLinear(*body, ToBt(pending_.linear[mode]), ForceMode(mode));
    if (pending_.angular[mode] != Vec3(0.f)) ApplyAngular(*body, ToBt(pending_.angular[mode]), ForceMode(mode));
  }
  body->activate(true);
  pending_ = Pending{};
}

void RigidBody::OnEnable() { GetScene().Service<PhysicsWorld>().Add(*this); }

void RigidBody::OnDisable() {
  if (PhysicsWorld* world = GetScene().FindService<PhysicsWorld>()) world->Remove(*this);
}

}  // namespace engine
