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

uint64_t KeyOf(const PhysicsEntry& a, const PhysicsEntry& b) { return (uint64_t(a.Id()) << 32) | b.Id(); }

PhysicsEntry* EntryOf(const btCollisionObject* object) {
  return object ? static_cast<PhysicsEntry*>(object->getUserPointer()) : nullptr;
}

}  // namespace

bool ContactTracker::WasTouching(uint64_t key) const {
  return std::binary_search(previous_.begin(), previous_.end(), key);
}

const std::vector<ContactTracker::Pair>& ContactTracker::Update(btDispatcher& dispatcher,
                                                                btOverlappingPairCache& pairs) {
  current_.clear();
  begun_.clear();
  const int count = dispatcher.getNumManifolds();
  for (int i = 0; i < count; ++i) {
    const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
    if (!Touching(*m)) continue;
    PhysicsEntry* a = EntryOf(m->getBody0());
    PhysicsEntry* b = EntryOf(m->getBody1());
    if (!a || !b || a == b) continue;
    if (a->Id() > b->Id()) std::swap(a, b);
    current_.push_back({KeyOf(*a, *b), {a, b}});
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
    bool touching;
    if (a->MovedSinceStep() || b->MovedSinceStep())
      touching = a->Touches(*b, kTouchDistance);
    else if (static_cast<size_t>(i) < lastState_.size() && lastState_[static_cast<size_t>(i)].key == key)
      touching = lastState_[static_cast<size_t>(i)].touching;  // the pair kept its place in the cache
    else
      touching = WasTouching(key);
    state_[static_cast<size_t>(i)] = {key, touching};
    if (touching) current_.push_back({key, {a, b}});
  }
  state_.swap(lastState_);
  std::sort(current_.begin(), current_.end(), [](const Keyed& x, const Keyed& y) { return x.key < y.key; });

  // Both lists are sorted: one merge walk finds the new keys.
  size_t p = 0;
  uint64_t last = 0;
  bool haveLast = false;
  for (const Keyed& k : current_) {
    if (haveLast && k.key == last) continue;  // two manifolds for one pair
    haveLast = true;
    last = k.key;
    while (p < previous_.size() && previous_[p] < k.key) ++p;
    if (p == previous_.size() || previous_[p] != k.key) begun_.push_back(k.pair);
  }
  previous_.clear();
  for (const Keyed& k : current_)
    if (previous_.empty() || previous_.back() != k.key) previous_.push_back(k.key);
  return begun_;
}

void ContactTracker::Clear() {
  current_.clear();
  lastState_.clear();
  previous_.clear();
  begun_.clear();
}

}  // namespace engine
