#include "engine/physics/ContactTracker.h"

#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsEntry.h"

#include <algorithm>

namespace engine {
namespace {

// Manifolds keep points a little apart (Bullet's breaking threshold); only touching or
// overlapping shapes count as a contact.
bool Touching(const btPersistentManifold& m) {
  for (int j = 0; j < m.getNumContacts(); ++j)
    if (m.getContactPoint(j).getDistance() <= ContactTracker::kTouchDistance) return true;
  return false;
}

// Ids 2 and 5 give 0x0000000200000005, so key order is id order. Callers swap the lower id into
// `a` first, or one pair could have two keys.
uint64_t KeyOf(const PhysicsEntry& a, const PhysicsEntry& b) { return (uint64_t(a.Id()) << 32) | b.Id(); }

PhysicsEntry* EntryOf(const btCollisionObject* object) {
  return object ? static_cast<PhysicsEntry*>(object->getUserPointer()) : nullptr;
}

}  // namespace

bool ContactTracker::WasTouching(uint64_t key) const {
  // A handful of keys: a walk beats keeping them sorted every step.
  return std::find(previous_.begin(), previous_.end(), key) != previous_.end();
}

const std::vector<ContactTracker::Pair>& ContactTracker::Update(btDispatcher& dispatcher,
                                                                btOverlappingPairCache& pairs) {
  touching_.clear();
  begun_.clear();
  const int count = dispatcher.getNumManifolds();
  for (int i = 0; i < count; ++i) {
    const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
    if (!Touching(*m)) continue;
    PhysicsEntry* a = EntryOf(m->getBody0());
    PhysicsEntry* b = EntryOf(m->getBody1());
    if (!a || !b || a == b) continue;
    if (a->Id() > b->Id()) std::swap(a, b);
    const uint64_t key = KeyOf(*a, *b);
    if (std::find(touching_.begin(), touching_.end(), key) != touching_.end()) continue;  // two manifolds, one pair
    touching_.push_back(key);
    if (!WasTouching(key)) begun_.push_back({a, b});
  }
  const int pairCount = pairs.getNumOverlappingPairs();
  const btBroadphasePair* pair = pairs.getOverlappingPairArrayPtr();
  state_.assign(static_cast<size_t>(pairCount), PairState{});
  for (int i = 0; i < pairCount; ++i) {
    PhysicsEntry* a = EntryOf(static_cast<const btCollisionObject*>(pair[i].m_pProxy0->m_clientObject));
    PhysicsEntry* b = EntryOf(static_cast<const btCollisionObject*>(pair[i].m_pProxy1->m_clientObject));
    if (!a || !b || a->Body() || b->Body()) continue;
    if (!a->GetCollider().reportsContacts || !b->GetCollider().reportsContacts) continue;
    if (a->Id() > b->Id()) std::swap(a, b);
    const uint64_t key = KeyOf(*a, *b);
    const size_t at = static_cast<size_t>(i);
    // Last step's answer: at the pair's place in the cache, where pairs mostly stay.
    const bool was = at < lastState_.size() && lastState_[at].key == key ? lastState_[at].touching : WasTouching(key);
    const bool touching = (a->MovedSinceStep() || b->MovedSinceStep()) ? a->Touches(*b, kTouchDistance) : was;
    state_[at] = {key, touching};
    if (!touching) continue;
    touching_.push_back(key);
    if (!was) begun_.push_back({a, b});
  }
  state_.swap(lastState_);
  previous_.swap(touching_);
  // Delivered in order of entry ids, whatever order Bullet keeps its pairs in.
  std::sort(begun_.begin(), begun_.end(), [](const Pair& x, const Pair& y) { return KeyOf(*x.a, *x.b) < KeyOf(*y.a, *y.b); });
  return begun_;
}

void ContactTracker::Clear() {
  touching_.clear();
  lastState_.clear();
  previous_.clear();
  begun_.clear();
}

}  // namespace engine
