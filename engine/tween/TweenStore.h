// Storage and playback of a scene's tweens (private to engine/tween): records in one
// contiguous array, found through a slot table by handle id (slot and generation), so that
// a frame's update walks memory in order and allocates nothing.
//
// The array only changes at the start of an update (dead records go, new ones come in);
// tweens created at any other time wait in `pending_` (stable addresses), so references
// into either stay valid while user code (callbacks, setters) runs.
#pragma once

#include "engine/tween/TweenRecord.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <vector>

namespace engine {

class TweenStore {
 public:
  uint64_t Add(TweenRecord record);
  // The record of `id` while it is alive, else null.
  TweenRecord* FindLive(uint64_t id);
  bool IsActive(uint64_t id) { return FindLive(id) != nullptr; }
  void Kill(uint64_t id, bool complete);

  void Append(uint64_t sequence, uint64_t child, bool join);
  void AppendInterval(uint64_t sequence, float seconds);
  void AppendCallback(uint64_t sequence, std::function<void()> callback);

  // Advances every running tween by `dt` seconds of game time.
  void Update(float dt);
  // Running tweens and sequences (the children of a sequence are not counted).
  int ActiveCount() const;

 private:
  struct Slot {
    uint32_t generation = 1;
    uint32_t index = 0;
    bool used = false;
    bool pending = false;
  };

  TweenRecord* Find(uint64_t id);
  TweenRecord* OpenSequence(uint64_t id, const char* operation);
  void Compact();
  void Release(uint32_t slot);

  void Step(TweenRecord& t, float dt);
  // Plays `t` to `time` on its own clock (delay, loops); false when its target is gone.
  bool GoTo(TweenRecord& t, double time, bool finishing = false);
  bool Begin(TweenRecord& t);
  void Apply(TweenRecord& t, float eased);
  bool PlaySequence(TweenRecord& seq, int cycle, double progress, bool backward);
  bool Pass(TweenRecord& seq, int cycle, double from, double to, bool backward);
  void Layout(TweenRecord& seq);
  void Rewind(TweenRecord& seq);
  double Total(TweenRecord& t);
  int Loops(const TweenRecord& t) const;
  void End(TweenRecord& t, bool complete);

  std::vector<TweenRecord> tweens_;
  std::deque<TweenRecord> pending_;
  std::vector<Slot> slots_;
  std::vector<uint32_t> free_;
  bool dirty_ = false;     // some record in tweens_ died since the last compaction
  bool updating_ = false;
};

}  // namespace engine
