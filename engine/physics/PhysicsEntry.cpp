#include "engine/physics/PhysicsEntry.h"

#include "engine/core/GameTime.h"
#include "engine/core/SceneNode.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// Bullet's usual margin, shrunk for small boxes so that the margin never eats the shape.
constexpr float kDefaultMargin = 0.04f;
// Shapes never shrink to nothing: a zero extent breaks Bullet's support functions.
constexpr float kMinExtent = 1e-4f;

btVector3 ToBt(Vec3 v) { return btVector3(v.x, v.y, v.z); }
Vec3 ToVec(const btVector3& v) { return Vec3(v.x(), v.y(), v.z()); }

// Bullet damps by (1 - d)^dt per step; the component's drag divides the velocity by
// (1 + drag * dt) per fixed step.
float DampingFor(float drag) {
  if (drag <= 0.f) return 0.f;
  const float dt = GameTime::kFixedDeltaTime;
  const float perStep = 1.f / (1.f + drag * dt);
  return std::clamp(1.f - std::pow(perStep, 1.f / dt), 0.f, 1.f);
}

// Separating-axis test of two oriented boxes (face normals of both, then the nine edge
// cross products); `slop` widens both so that touching faces count.
bool BoxesTouch(const btTransform& a, const btVector3& ea, const btTransform& b, const btVector3& eb, float slop) {
  const btMatrix3x3& ra = a.getBasis();
  const btMatrix3x3& rb = b.getBasis();
  float r[3][3];
  float absR[3][3];
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) {
      r[i][j] = ra.getColumn(i).dot(rb.getColumn(j));
      absR[i][j] = std::abs(r[i][j]) + 1e-6f;  // near-parallel edges give a null cross axis
    }
  const btVector3 d = b.getOrigin() - a.getOrigin();
  const float t[3] = {d.dot(ra.getColumn(0)), d.dot(ra.getColumn(1)), d.dot(ra.getColumn(2))};
  for (int i = 0; i < 3; ++i) {
    const float rbSum = eb[0] * absR[i][0] + eb[1] * absR[i][1] + eb[2] * absR[i][2];
    if (std::abs(t[i]) > ea[i] + rbSum + slop) return false;
  }
  for (int j = 0; j < 3; ++j) {
    const float raSum = ea[0] * absR[0][j] + ea[1] * absR[1][j] + ea[2] * absR[2][j];
    const float tj = t[0] * r[0][j] + t[1] * r[1][j] + t[2] * r[2][j];
    if (std::abs(tj) > raSum + eb[j] + slop) return false;
  }
  // The axes that follow each one (i + 1 and i + 2, modulo 3), looked up: most pairs
  // tested touch, so all nine edge axes are usually tried.
  static constexpr int kNext[3] = {1, 2, 0};
  static constexpr int kAfterNext[3] = {2, 0, 1};
  for (int i = 0; i < 3; ++i) {
    const int i1 = kNext[i], i2 = kAfterNext[i];
    for (int j = 0; j < 3; ++j) {
      const int j1 = kNext[j], j2 = kAfterNext[j];
      const float raSum = ea[i1] * absR[i2][j] + ea[i2] * absR[i1][j];
      const float rbSum = eb[j1] * absR[i][j2] + eb[j2] * absR[i][j1];
      const float tl = t[i2] * r[i1][j] - t[i1] * r[i2][j];
      if (std::abs(tl) > raSum + rbSum + slop) return false;
    }
  }
  return true;
}

bool SphereTouchesBox(const btVector3& c, float radius, const btTransform& box, const btVector3& e, float slop) {
  const btVector3 local = box.invXform(c);
  const btVector3 nearest(std::clamp(local.x(), -e.x(), e.x()), std::clamp(local.y(), -e.y(), e.y()),
                          std::clamp(local.z(), -e.z(), e.z()));
  const float reach = radius + slop;
  return (local - nearest).length2() <= reach * reach;
}

}  // namespace

PhysicsEntry::PhysicsEntry(uint32_t id, Collider& collider)
    : id_(id),
      collider_(&collider),
      node_(&collider.Node()),
      box_(dynamic_cast<const BoxCollider*>(&collider)),
      sphere_(dynamic_cast<const SphereCollider*>(&collider)) {
  if (sphere_)
    shape_ = std::make_unique<btSphereShape>(0.5f);
  else
    shape_ = std::make_unique<btBoxShape>(btVector3(0.5f, 0.5f, 0.5f));
  // Node-driven: kinematic, so that it wakes dynamic bodies it pushes into and, with the
  // world's own pair filter, meets other node-driven colliders.
  object_.setCollisionShape(shape_.get());
  object_.setCollisionFlags(btCollisionObject::CF_KINEMATIC_OBJECT);
  object_.setUserPointer(this);
}

PhysicsEntry::~PhysicsEntry() = default;

btTransform PhysicsEntry::NodeTransform() const {
  const Quat r = node_->Rotation();
  const Vec3 p = node_->TransformPoint(collider_->center);
  return btTransform(btQuaternion(r.x, r.y, r.z, r.w), ToBt(p));
}

void PhysicsEntry::ReadShape(Vec3 lossyScale) {
  const Vec3 scale = glm::abs(lossyScale);
  center_ = collider_->center;
  scale_ = lossyScale;
  if (sphere_) {
    radius_ = sphere_->radius;
    const float r = std::max(std::abs(radius_) * std::max({scale.x, scale.y, scale.z}), kMinExtent);
    static_cast<btSphereShape&>(*shape_).setUnscaledRadius(r);
    worldRadius_ = r;
  } else {
    size_ = box_->size;
    const Vec3 half = glm::max(0.5f * glm::abs(size_) * scale, Vec3(kMinExtent));
    const float margin = std::min(kDefaultMargin, 0.1f * std::min({half.x, half.y, half.z}));
    // The box keeps a unit local scaling; its half extents are set exactly, margin included.
    shape_->btConvexInternalShape::setMargin(margin);
    shape_->setImplicitShapeDimensions(ToBt(half) - btVector3(margin, margin, margin));
    halfExtents_ = ToBt(half);
  }
  if (body_) UpdateMass();
}

bool PhysicsEntry::Sync() {
  const uint64_t version = node_->TransformVersion();
  const bool shapeChanged =
      collider_->center != center_ || (sphere_ ? sphere_->radius != radius_ : box_->size != size_);
  if (version == version_ && !shapeChanged) return false;

  const Vec3 scale = node_->LossyScale();
  if (shapeChanged || scale != scale_) ReadShape(scale);
  if (node_->Layer() != layer_) {
    layer_ = node_->Layer();
    if (btBroadphaseProxy* proxy = Object().getBroadphaseHandle())
      proxy->m_collisionFilterGroup = static_cast<int>(1u << layer_);
  }
  const btTransform t = NodeTransform();
  btCollisionObject& object = Object();
  object.setWorldTransform(t);
  object.setInterpolationWorldTransform(t);
  if (body_) {
    // Someone moved a physics-driven node: the body jumps there and keeps its velocity.
    body_->setCenterOfMassTransform(t);
    body_->activate(true);
  }
  version_ = version;
  moved_ = true;
  return true;
}

bool PhysicsEntry::Touches(const PhysicsEntry& other, float slop) const {
  const btTransform& a = object_.getWorldTransform();
  const btTransform& b = other.object_.getWorldTransform();
  if (sphere_ && other.sphere_) {
    const float reach = worldRadius_ + other.worldRadius_ + slop;
    return (a.getOrigin() - b.getOrigin()).length2() <= reach * reach;
  }
  if (sphere_) return SphereTouchesBox(a.getOrigin(), worldRadius_, b, other.halfExtents_, slop);
  if (other.sphere_) return SphereTouchesBox(b.getOrigin(), other.worldRadius_, a, halfExtents_, slop);
  // Most boxes tested are parts riding on their enemy, deep inside each other: when the
  // spheres inside the two boxes overlap, so do the boxes, and the full separating-axis test
  // (which could only agree) is skipped.
  const float inner = std::min({halfExtents_.x(), halfExtents_.y(), halfExtents_.z()}) +
                      std::min({other.halfExtents_.x(), other.halfExtents_.y(), other.halfExtents_.z()});
  if ((a.getOrigin() - b.getOrigin()).length2() < inner * inner) return true;
  return BoxesTouch(a, halfExtents_, b, other.halfExtents_, slop);
}

bool PhysicsEntry::Raycast(const btVector3& from, const btVector3& dir, float maxDistance, float& distance,
                           btVector3& normal) const {
  const btTransform& t = body_ ? body_->getWorldTransform() : object_.getWorldTransform();
  if (sphere_) {
    const btVector3 m = from - t.getOrigin();
    const float c = m.length2() - worldRadius_ * worldRadius_;
    if (c <= 0.f) return false;  // starts inside
    const float b = m.dot(dir);
    const float disc = b * b - c;
    if (b > 0.f || disc < 0.f) return false;
    const float hit = -b - std::sqrt(disc);
    if (hit > maxDistance) return false;
    distance = std::max(hit, 0.f);
    normal = (m + dir * distance).normalized();
    return true;
  }
  // Slabs of the box in its own frame.
  const btVector3 o = t.invXform(from);
  const btVector3 d = t.getBasis().transpose() * dir;
  float enter = 0.f;
  float exit = maxDistance;
  int axis = -1;
  float sign = 0.f;
  for (int i = 0; i < 3; ++i) {
    const float e = halfExtents_[i];
    if (std::abs(d[i]) < 1e-12f) {
      if (o[i] < -e || o[i] > e) return false;  // parallel and outside this slab
      continue;
    }
    float t0 = (-e - o[i]) / d[i];
    float t1 = (e - o[i]) / d[i];
    float s = -1.f;  // entering through the -e face
    if (t0 > t1) {
      std::swap(t0, t1);
      s = 1.f;
    }
    if (t0 > enter) {
      enter = t0;
      axis = i;
      sign = s;
    }
    exit = std::min(exit, t1);
    if (enter > exit) return false;
  }
  if (axis < 0) return false;  // starts inside
  btVector3 local(0.f, 0.f, 0.f);
  local[axis] = sign;
  distance = enter;
  normal = t.getBasis() * local;
  return true;
}

void PhysicsEntry::UpdateMass() {
  mass_ = owner_->mass;
  const float m = std::max(mass_, 1e-6f);
  btVector3 inertia(0.f, 0.f, 0.f);
  shape_->calculateLocalInertia(m, inertia);
  body_->setMassProps(m, inertia);
  body_->updateInertiaTensor();
}

btRigidBody& PhysicsEntry::CreateBody(RigidBody& owner, const btVector3& gravity) {
  owner_ = &owner;
  Sync();
  const float m = std::max(owner.mass, 1e-6f);
  btVector3 inertia(0.f, 0.f, 0.f);
  shape_->calculateLocalInertia(m, inertia);
  btRigidBody::btRigidBodyConstructionInfo info(m, nullptr, shape_.get(), inertia);
  info.m_startWorldTransform = NodeTransform();
  body_ = std::make_unique<btRigidBody>(info);
  body_->setUserPointer(this);
  // The component decides about gravity; the world's setting must not overwrite it.
  body_->setFlags(body_->getFlags() | BT_DISABLE_WORLD_GRAVITY);
  mass_ = owner.mass;
  drag_ = angularDrag_ = -1.f;
  useGravity_ = !owner.useGravity;
  SyncBodySettings(gravity);
  moved_ = true;
  return *body_;
}

void PhysicsEntry::DestroyBody() {
  body_.reset();
  owner_ = nullptr;
  version_ = 0;  // the node-driven object takes over wherever the node is now
  moved_ = true;
}

void PhysicsEntry::SyncBodySettings(const btVector3& gravity) {
  if (!body_) return;
  const RigidBody& b = *owner_;
  if (b.mass != mass_) UpdateMass();
  if (b.useGravity != useGravity_ || gravity != gravity_) {
    useGravity_ = b.useGravity;
    gravity_ = gravity;
    body_->setGravity(useGravity_ ? gravity : btVector3(0.f, 0.f, 0.f));
    if (useGravity_) body_->activate(true);
  }
  if (b.drag != drag_ || b.angularDrag != angularDrag_) {
    drag_ = b.drag;
    angularDrag_ = b.angularDrag;
    body_->setDamping(DampingFor(drag_), DampingFor(angularDrag_));
  }
}

void PhysicsEntry::WriteBack() {
  if (!body_ || !body_->isActive()) return;
  const btTransform& t = body_->getWorldTransform();
  const btQuaternion q = t.getRotation();
  const Quat rot = glm::normalize(Quat(q.w(), q.x(), q.y(), q.z()));
  // A centred collider (a torn-off part's) needs no offset, nor the node's world scale, which
  // would bring the node's world matrix up to date in every step only for this.
  const Vec3 position = collider_->center == Vec3(0.f)
                            ? ToVec(t.getOrigin())
                            : ToVec(t.getOrigin()) - rot * (collider_->center * node_->LossyScale());
  node_->SetPositionAndRotation(position, rot);
  version_ = node_->TransformVersion();
}

}  // namespace engine
