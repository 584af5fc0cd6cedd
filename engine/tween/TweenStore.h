// Storage and playback of a scene's tweens (private to engine/tween): a record per slot,
// found by handle id (slot and generation), and the slots of the running tweens in the order
// they started, so that a frame's update allocates nothing.
//
// Records never move (they sit in blocks of kBlock, by slot): references to them stay valid while
// user code (callbacks, setters) runs. The running order only changes at the start of an
// update (dead tweens go, the ones created since come in at its end); dropping a dead tween
// moves slot numbers, not records.
#pragma once

#include "engine/tween/TweenRecord.h"

#include <cstdint>
#include <functional>
#include <memory>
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
  // Some node became active: the tweens owed to nodes now active set what they hold.
  void SettleActivated();

 private:
  struct Slot {
    uint32_t generation = 1;
    bool used = false;
  };

  TweenRecord* Find(uint64_t id);
  TweenRecord* OpenSequence(uint64_t id, const char* operation);
  void AddItem(TweenRecord& seq, SequenceItem&& item);
  void Compact();
  void Release(uint32_t slot);

  void Step(TweenRecord& t, float dt);
  bool PlayOwnClock(TweenRecord& t);
  // Plays `t` to `time` on its own clock (delay, loops); false when its target is gone.
  bool GoTo(TweenRecord& t, double time, bool finishing = false);
  bool Begin(TweenRecord& t);
  // Eases `progress` (0 to 1 along the tween) and sets the target to what it reaches; the
  // tweens owed to the same node set theirs first, in their order.
  void Apply(TweenRecord& t, double progress);
  void SetTarget(TweenRecord& t, double progress);
  // A tween on its own clock whose node is inactive in the hierarchy keeps what it would set
  // instead of setting it: nothing shows an inactive node, and the endless shakes of a car's
  // hidden bodies cost every frame. It sets it, as it would have been set by then, when the
  // node becomes active, before anything else sets that node, or when the tween ends.
  static bool Deferrable(const TweenRecord& t);
  void Owe(TweenRecord& t, double active);
  // Progress along the current cycle of a tween on its own clock `active` seconds past its delay.
  double ProgressAt(const TweenRecord& t, double active) const;
  void SettleNode(const SceneNode& node);
  bool Owes(const TweenRecord& t) const;  // some running tween is owed to t's node
  void ForgetOwedNode(const SceneNode* node);
  static uint64_t MaskBit(const SceneNode* node);
  bool PlaySequence(TweenRecord& seq, int cycle, double progress, bool backward);
  bool Pass(TweenRecord& seq, int cycle, double from, double to, bool backward);
  void Layout(TweenRecord& seq);
  void Rewind(TweenRecord& seq);
  double Total(TweenRecord& t);
  int Loops(const TweenRecord& t) const;
  void End(TweenRecord& t, bool complete);

  static constexpr uint32_t kBlockBits = 6;
  static constexpr uint32_t kBlock = 1u << kBlockBits;
  TweenRecord& Record(uint32_t slot) { return blocks_[slot >> kBlockBits][slot & (kBlock - 1)]; }
  const TweenRecord& Record(uint32_t slot) const { return blocks_[slot >> kBlockBits][slot & (kBlock - 1)]; }

  std::vector<std::unique_ptr<TweenRecord[]>> blocks_;  // records by slot
  std::vector<uint32_t> running_;    // slots, in the order they started
  std::vector<uint32_t> pending_;    // slots of tweens created since the last update
  std::vector<Slot> slots_;
  std::vector<uint32_t> free_;
  bool dirty_ = false;     // some running tween died since the last compaction
  int owed_ = 0;           // running tweens owed to their node
  std::vector<const SceneNode*> owedNodes_;  // their nodes (a dozen hidden bodies at most)
  uint64_t owedMask_ = 0;                    // MaskBit of each of them
  bool updating_ = false;
};

}  // namespace engine
