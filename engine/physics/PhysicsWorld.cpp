#include "engine/physics/PhysicsWorld.h"

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ContactFreeSolver.h"
#include "engine/physics/ContactTracker.h"
#include "engine/physics/DynamicsWorld.h"
#include "engine/physics/PhysicsEntry.h"
#include "engine/physics/RigidBody.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace engine {
namespace {

constexpr float kMaxRayDistance = 1e6f;
// Every layer meets every other: colliders are on a layer for ray casts only.
constexpr int kAllLayers = -1;

int GroupOf(int layer) { return static_cast<int>(1u << layer); }

btVector3 ToBt(Vec3 v) { return btVector3(v.x, v.y, v.z); }
Vec3 ToVec(const btVector3& v) { return Vec3(v.x(), v.y(), v.z()); }

PhysicsEntry* EntryOf(const btBroadphaseProxy* proxy) {
  auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
  return object ? static_cast<PhysicsEntry*>(object->getUserPointer()) : nullptr;
}

// Replaces Bullet's group test: kinematic objects would otherwise be filtered like static
// ones and never meet. Colliders of one node never meet.
struct PairFilter final : btOverlapFilterCallback {
  bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
    const PhysicsEntry* a = EntryOf(p0);
    const PhysicsEntry* b = EntryOf(p1);
    return !a || !b || &a->Node() != &b->Node();
  }
};

// Pairs of two node-driven colliders skip Bullet's narrow phase: nothing needs their contact
// points, and the contact tracker tests their shapes exactly, and only when one moved.
void NearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher, const btDispatcherInfo& info) {
  const PhysicsEntry* a = EntryOf(pair.m_pProxy0);
  const PhysicsEntry* b = EntryOf(pair.m_pProxy1);
  if (a && b && !a->Body() && !b->Body()) return;
  btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
}

// Walks the broadphase candidates along a ray and keeps the nearest exact hit among the
// colliders on the mask (only the collider's layer is tested, so Bullet's two-way group
// filtering does not get in the way, and no narrow-phase cast is needed).
struct NearestRayHit final : btBroadphaseRayCallback {
  NearestRayHit(const btVector3& origin, const btVector3& direction, float maxDistance, PhysicsLayerMask m)
      : from(origin), dir(direction), best(maxDistance), mask(m) {
    for (int i = 0; i < 3; ++i) {
      m_rayDirectionInverse[i] = dir[i] == 0.f ? BT_LARGE_FLOAT : 1.f / dir[i];
      m_signs[i] = m_rayDirectionInverse[i] < 0.f;
    }
    m_lambda_max = maxDistance;
  }
  bool process(const btBroadphaseProxy* proxy) override {
    const PhysicsEntry* e = EntryOf(proxy);
    if (!e || !mask.Contains(e->Layer())) return true;
    float distance = 0.f;
    btVector3 normal;
    if (e->Raycast(from, dir, best, distance, normal) && (!hit || distance < best)) {
      hit = e;
      best = distance;
      hitNormal = normal;
    }
    return true;
  }
  btVector3 from;
  btVector3 dir;
  float best;
  PhysicsLayerMask mask;
  const PhysicsEntry* hit = nullptr;
  btVector3 hitNormal{0.f, 0.f, 0.f};
};

// A node can receive contacts while it and all its ancestors are alive and active.
bool Deliverable(const SceneNode* node) {
  if (!node || !node->ActiveInHierarchy()) return false;
  for (const SceneNode* n = node; n; n = n->Parent())
    if (n->IsPendingDestroy()) return false;
  return true;
}

}  // namespace

struct PhysicsWorld::Impl {
  Impl(PhysicsWorld& o, Scene& s) : owner(o), scene(s), dispatcher(&config), world(&dispatcher, &broadphase, &solver, &config) {
    world.getPairCache()->setOverlapFilterCallback(&filter);
    dispatcher.setNearCallback(&NearCallback);
    // Only awake objects need new bounds each step; moved colliders are woken by the sync.
    world.setForceUpdateAllAabbs(false);
  }

  ~Impl() {
    for (auto& e : entries) RemoveFromWorld(*e);
  }

  PhysicsWorld& owner;
  Scene& scene;
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher;
  btDbvtBroadphase broadphase;
  ContactFreeSolver solver;
  PairFilter filter;
  DynamicsWorld world;

  std::vector<std::unique_ptr<PhysicsEntry>> entries;  // in order of addition
  std::vector<RigidBody*> bodies;                      // enabled bodies, simulated or waiting
  ContactTracker contacts;
  std::vector<std::pair<Handle<SceneNode>, Handle<SceneNode>>> deliveries;
  btVector3 gravity{0.f, 0.f, 0.f};
  uint32_t nextId = 1;
  uint64_t simulatedSteps = 0;

  PhysicsEntry* Find(const Collider& c) {
    for (auto& e : entries)
      if (&e->GetCollider() == &c) return e.get();
    return nullptr;
  }

  void AddToWorld(PhysicsEntry& e) {
    if (btRigidBody* body = e.Body())
      world.addRigidBody(body, GroupOf(e.Layer()), kAllLayers);
    else
      world.addCollisionObject(&e.Object(), GroupOf(e.Layer()), kAllLayers);
  }

  void RemoveFromWorld(PhysicsEntry& e) {
    if (btRigidBody* body = e.Body())
      world.removeRigidBody(body);
    else
      world.removeCollisionObject(&e.Object());
  }

  void Attach(PhysicsEntry& e, RigidBody& b) {
    RemoveFromWorld(e);
    e.CreateBody(b, gravity);
    AddToWorld(e);
    b.entry_ = &e;
    b.ApplyPending();
  }

  // The body stops; its collider follows the node again from where physics left it.
  void Detach(PhysicsEntry& e) {
    RigidBody* b = e.Owner();
    RemoveFromWorld(e);
    e.DestroyBody();
    e.Sync();
    AddToWorld(e);
    if (b) b->entry_ = nullptr;
  }

  void TryAttach(RigidBody& b) {
    if (b.entry_ || b.isKinematic || !b.IsActiveAndEnabled()) return;
    for (auto& e : entries)
      if (&e->Node() == &b.Node() && !e->Owner()) {
        Attach(*e, b);
        return;
      }
  }

  void ReconcileBodies() {
    for (size_t i = 0; i < bodies.size(); ++i) {
      RigidBody& b = *bodies[i];
      if (b.entry_ && b.isKinematic) Detach(*b.entry_);
      if (!b.entry_) TryAttach(b);
      if (b.entry_) {
        b.entry_->SyncBodySettings(gravity);
      } else if (!b.isKinematic && !b.reportedNoCollider_) {
        b.reportedNoCollider_ = true;
        Log::Error("RigidBody on '" + b.Node().Name() + "' has no collider: it does not move until it gets one");
      }
    }
  }

  void SyncForQuery() {
    for (auto& e : entries)
      if (e->Sync()) world.updateSingleAabb(&e->Object());
  }

  void Step(float dt) {
    const btVector3 g = ToBt(owner.gravity);
    if (g != gravity) {
      gravity = g;
      world.setGravity(g);
    }
    ReconcileBodies();

    bool moved = false;
    for (auto& e : entries) {
      e->Sync();  // bounds follow in the step: moved objects are awake
      moved = moved || e->MovedSinceStep();
    }
    bool simulated = false;
    bool awake = false;
    for (RigidBody* b : bodies)
      if (b->entry_) {
        simulated = true;
        awake = awake || b->entry_->Body()->isActive();
      }
    // Nothing moved and every body sleeps: no contact can begin or end.
    if (!moved && !awake) return;

    // Colliders that did not move sleep: Bullet then skips their bounds, and pairs of a
    // resting collider and a sleeping body keep their last contact state.
    for (auto& e : entries)
      if (!e->Body())
        e->Object().forceActivationState(e->MovedSinceStep() ? ACTIVE_TAG : ISLAND_SLEEPING);
    if (simulated)
      world.stepSimulation(dt, 0, dt);
    else
      world.performDiscreteCollisionDetection();  // colliders only: bounds and pairs, no dynamics
    ++simulatedSteps;
    for (auto& e : entries) e->WriteBack();
    const auto& begun = contacts.Update(dispatcher, *world.getPairCache());
    for (auto& e : entries) e->ClearMoved();

    deliveries.clear();
    for (const ContactTracker::Pair& p : begun) {
      Handle<SceneNode> a(p.a->Node());
      Handle<SceneNode> b(p.b->Node());
      // Several colliders of the same two nodes begin touching: one delivery.
      const bool seen = std::any_of(deliveries.begin(), deliveries.end(), [&](const auto& d) {
        return (d.first == a && d.second == b) || (d.first == b && d.second == a);
      });
      if (!seen) deliveries.emplace_back(std::move(a), std::move(b));
    }
    Deliver();
  }

  void Deliver() {
    // Callbacks may destroy or deactivate nodes, add colliders or bodies, or cast rays; the
    // list holds handles only, so any of that is safe.
    for (size_t i = 0; i < deliveries.size(); ++i) {
      const Handle<SceneNode> a = deliveries[i].first;
      const Handle<SceneNode> b = deliveries[i].second;
      if (!Deliverable(a.Get()) || !Deliverable(b.Get())) continue;
      Notify(a, b);
      Notify(b, a);
    }
    deliveries.clear();
  }

  static void Notify(const Handle<SceneNode>& self, const Handle<SceneNode>& other) {
    // Index loop, re-reading the list: a callback may add components to the node.
    for (size_t i = 0;; ++i) {
      SceneNode* n = self.Get();
      SceneNode* o = other.Get();
      if (!n || !o || i >= n->Components().size()) return;
      Component* c = n->Components()[i].get();
      if (!c->IsPendingDestroy()) c->OnCollisionBegin(*o);
    }
  }
};

PhysicsWorld::PhysicsWorld(Scene& scene) : impl_(std::make_unique<Impl>(*this, scene)) {}

PhysicsWorld::~PhysicsWorld() {
  for (RigidBody* b : impl_->bodies) b->entry_ = nullptr;
}

std::optional<RaycastHit> PhysicsWorld::Raycast(const Ray& ray, float maxDistance, PhysicsLayerMask mask) {
  const float length = glm::length(ray.direction);
  if (!(length > 1e-12f) || !(maxDistance > 0.f) || mask.bits == 0) return std::nullopt;
  impl_->SyncForQuery();
  const float distance = std::min(maxDistance, kMaxRayDistance);
  const btVector3 from = ToBt(ray.origin);
  const btVector3 dir = ToBt(ray.direction / length);
  NearestRayHit result(from, dir, distance, mask);
  impl_->broadphase.rayTest(from, from + dir * distance, result);
  if (!result.hit) return std::nullopt;
  RaycastHit hit;
  hit.distance = result.best;
  hit.point = ToVec(from + dir * result.best);
  hit.normal = ToVec(result.hitNormal);
  hit.node = &result.hit->Node();
  hit.collider = &result.hit->GetCollider();
  return hit;
}

void PhysicsWorld::Add(Collider& collider) {
  Impl& m = *impl_;
  if (!collider.IsActiveAndEnabled() || m.Find(collider)) return;
  if (!dynamic_cast<BoxCollider*>(&collider) && !dynamic_cast<SphereCollider*>(&collider)) {
    Log::Error("Collider on '" + collider.Node().Name() + "' has no shape: use a BoxCollider or a SphereCollider");
    return;
  }
  auto entry = std::make_unique<PhysicsEntry>(m.nextId++, collider);
  entry->Sync();
  m.AddToWorld(*entry);
  m.entries.push_back(std::move(entry));
  // A body that waited for a collider on this node takes it now.
  for (RigidBody* b : m.bodies)
    if (&b->Node() == &collider.Node()) m.TryAttach(*b);
}

void PhysicsWorld::Remove(Collider& collider) {
  Impl& m = *impl_;
  auto it = std::find_if(m.entries.begin(), m.entries.end(),
                         [&](const auto& e) { return &e->GetCollider() == &collider; });
  if (it == m.entries.end()) return;
  PhysicsEntry& e = **it;
  RigidBody* owner = e.Owner();
  m.RemoveFromWorld(e);
  if (owner) owner->entry_ = nullptr;
  m.entries.erase(it);
  if (owner) m.TryAttach(*owner);  // another collider of the node, if any
}

void PhysicsWorld::Add(RigidBody& body) {
  Impl& m = *impl_;
  if (!body.IsActiveAndEnabled() || std::find(m.bodies.begin(), m.bodies.end(), &body) != m.bodies.end()) return;
  m.bodies.push_back(&body);
  m.TryAttach(body);
}

void PhysicsWorld::Remove(RigidBody& body) {
  Impl& m = *impl_;
  auto it = std::find(m.bodies.begin(), m.bodies.end(), &body);
  if (it == m.bodies.end()) return;
  m.bodies.erase(it);
  if (body.entry_) m.Detach(*body.entry_);
  body.pending_ = RigidBody::Pending{};
}

void PhysicsWorld::Step(float dt) { impl_->Step(dt); }

size_t PhysicsWorld::ColliderCount() const { return impl_->entries.size(); }
size_t PhysicsWorld::TouchingPairCount() const { return impl_->contacts.TouchingCount(); }
uint64_t PhysicsWorld::SimulatedSteps() const { return impl_->simulatedSteps; }

void PhysicsWorld::OnStage(FrameStage stage, float dt) {
  if (stage == FrameStage::FixedStep) Step(dt);
}

void PhysicsWorld::OnComponentDisabled(Component& component) {
  // Also covers subclasses whose own disable step forgot the base class. Every component that
  // is disabled or destroyed comes here, few of them are in the world: look for it by address
  // among the world's own instead of trying two casts on each.
  Impl& m = *impl_;
  for (const auto& e : m.entries)
    if (static_cast<Component*>(&e->GetCollider()) == &component) {
      Remove(e->GetCollider());
      return;
    }
  for (RigidBody* b : m.bodies)
    if (static_cast<Component*>(b) == &component) {
      Remove(*b);
      return;
    }
}

void PhysicsWorld::OnNodeDestroyed(SceneNode& node) {
  Impl& m = *impl_;
  for (size_t i = m.entries.size(); i-- > 0;)
    if (i < m.entries.size() && &m.entries[i]->Node() == &node) Remove(m.entries[i]->GetCollider());
  for (size_t i = m.bodies.size(); i-- > 0;)
    if (i < m.bodies.size() && &m.bodies[i]->Node() == &node) Remove(*m.bodies[i]);
}

}  // namespace engine
