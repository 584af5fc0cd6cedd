// Finds the contacts that began in a physics step: collider pairs touching now that were
// not touching after the previous step. Its buffers are reused, so once warm a step
// allocates nothing here.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

class btDispatcher;
class btOverlappingPairCache;

namespace engine {

class PhysicsEntry;

class ContactTracker {
 public:
  struct Pair {
    PhysicsEntry* a;  // the lower entry id first, so delivery order is reproducible
    PhysicsEntry* b;
  };

  // After a step, before the entries' moved flags are cleared. Pairs with a dynamic body come
  // from Bullet's contact manifolds; pairs of two node-driven colliders that both report
  // contacts from the broadphase pairs, tested exactly when either side moved and otherwise
  // kept as they were. Returns the pairs that began, in order of entry ids; valid until an
  // entry is removed.
  const std::vector<Pair>& Update(btDispatcher& dispatcher, btOverlappingPairCache& pairs);
  // The slop within which shapes count as touching.
  static constexpr float kTouchDistance = 1e-3f;
  // Number of touching pairs after the last update.
  size_t TouchingCount() const { return previous_.size(); }
  void Clear();
  bool WasTouching(uint64_t key) const;

 private:
  std::vector<uint64_t> touching_;  // being gathered
  std::vector<uint64_t> previous_;  // keys of the pairs touching after the last update
  std::vector<Pair> begun_;
  // What the last update found for the node-driven pair at each place of the pair cache: a
  // pair that did not move is looked up there first (pairs keep their places from step to
  // step), and only a pair that changed place is looked for among all touching keys.
  struct PairState {
    uint64_t key = 0;  // 0 (ids start at 1): no node-driven pair there
    bool touching = false;
  };
  std::vector<PairState> lastState_;
  std::vector<PairState> state_;
};

}  // namespace engine
