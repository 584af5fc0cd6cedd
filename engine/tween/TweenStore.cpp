#include "engine/tween/TweenStore.h"

#include "engine/core/Log.h"
#include "engine/core/SceneNode.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <limits>
#include <string>

namespace engine {
namespace {

// Clocks are sums of float frame durations; a tween whose end is within this of the clock
// has ended (float rounding of a frame duration must not cost a whole extra frame).
constexpr double kEpsilon = 1e-6;
// A frame that spans more cycles than this (a tiny looping sequence after a long hitch)
// plays only the last of them.
constexpr int kMaxCyclesPerStep = 64;
// What Total returns for an endless tween; no clock reaches it, so Step never finds such a tween
// finished.
constexpr double kInfinity = std::numeric_limits<double>::infinity();

Vec3 Snapped(Vec3 v, bool snapping) {
  if (!snapping) return v;
  return {static_cast<float>(RoundToEven(v.x)), static_cast<float>(RoundToEven(v.y)),
          static_cast<float>(RoundToEven(v.z))};
}

// The whole cycles in `share` (at least 0): its floor, without a call to the library for the
// endless shakes and loops that ask it every frame (a share below 2^62 truncates to its floor).
double WholeCycles(double share) {
  if (share < 1.0) return 0.0;
  if (share < 4.6e18) return static_cast<double>(static_cast<int64_t>(share));
  return std::floor(share);
}

// An endless tween of a tiny duration may count more cycles than an int holds.
int CycleIndex(double cycles) { return static_cast<int>(std::clamp(cycles, 0.0, 1e9)); }

// Cycles count from 0, so a yoyo runs 0 forward, 1 backward, 2 forward.
bool IsBackward(const TweenRecord& t, int cycle) { return t.loopType == LoopType::Yoyo && cycle % 2 == 1; }

// Where `active` seconds past its delay fall in a tween of `loops` cycles (negative: endless)
// of `len` > 0 seconds each: the cycle, and how far along it. A finished tween stands at the
// end of its last cycle; `finishing` stands at the end of the cycle that ends at `active` (an
// endless tween completed by Kill).
struct CyclePoint {
  int cycle;
  double frac;
};
CyclePoint CycleAt(double active, double len, int loops, bool finishing) {
  if (loops > 0 && active >= len * loops) return {loops - 1, 1.0};
  if (finishing) return {std::max(0, CycleIndex(std::round(active / len)) - 1), 1.0};
  const double share = active / len;
  const double cycles = WholeCycles(share);
  return {CycleIndex(cycles), share - cycles};
}

// Seconds past `t`'s delay at `time` on its own clock, held at 0 within the delay.
double ActiveAt(const TweenRecord& t, double time) {
  return (time < t.delay ? static_cast<double>(t.delay) : time) - t.delay;
}

void ReportFailure(const char* what) { Log::Error(std::string("Tween stopped by an error in its callback: ") + what); }

}  // namespace

// --- slots -------------------------------------------------------------------------------

uint64_t TweenStore::Add(TweenRecord record) {
  uint32_t slot;
  if (!free_.empty()) {
    slot = free_.back();
    free_.pop_back();
  } else {
    slot = static_cast<uint32_t>(slots_.size());
    slots_.emplace_back();
    if (slot % kBlock == 0) blocks_.push_back(std::make_unique<TweenRecord[]>(kBlock));
  }
  Slot& s = slots_[slot];
  s.used = true;
  record.slot = slot;
  Record(slot) = std::move(record);
  pending_.push_back(slot);
  return (static_cast<uint64_t>(s.generation) << 32) | slot;
}

TweenRecord* TweenStore::Find(uint64_t id) {
  const auto slot = static_cast<uint32_t>(id & 0xffffffffu);
  const auto generation = static_cast<uint32_t>(id >> 32);
  if (slot >= slots_.size()) return nullptr;
  const Slot& s = slots_[slot];
  if (!s.used || s.generation != generation) return nullptr;
  return &Record(slot);
}

// Ended records stay in their array until Compact, so Find alone would still return them.
TweenRecord* TweenStore::FindLive(uint64_t id) {
  TweenRecord* t = Find(id);
  return t && t->alive ? t : nullptr;
}

void TweenStore::Release(uint32_t slot) {
  Slot& s = slots_[slot];
  s.used = false;
  if (++s.generation == 0) s.generation = 1;  // id 0 stays "no tween"
  Record(slot) = TweenRecord{};  // its callbacks and targets go now, not when the slot is taken again
  free_.push_back(slot);
}

void TweenStore::Compact() {
  if (dirty_) {
    std::erase_if(running_, [this](uint32_t slot) {
      if (Record(slot).alive) return false;
      Release(slot);
      return true;
    });
    dirty_ = false;
  }
  // By index: a released record's callbacks go at once, and what they hold may make a tween.
  for (size_t i = 0; i < pending_.size(); ++i) {
    const uint32_t slot = pending_[i];
    if (!Record(slot).alive) {
      Release(slot);
      continue;
    }
    running_.push_back(slot);
  }
  pending_.clear();
}

int TweenStore::ActiveCount() const {
  int n = 0;
  for (const uint32_t slot : running_) n += Record(slot).alive && !Record(slot).owned;
  for (const uint32_t slot : pending_) n += Record(slot).alive && !Record(slot).owned;
  return n;
}

// --- sequences ---------------------------------------------------------------------------

TweenRecord* TweenStore::OpenSequence(uint64_t id, const char* operation) {
  TweenRecord* seq = FindLive(id);
  if (!seq) return nullptr;  // ended or killed: like every operation on it, nothing happens
  if (seq->kind != TweenKind::Sequence) {
    Log::Error(std::string("Tween ") + operation + ": the handle is not a sequence");
    return nullptr;
  }
  // Layout has fixed the start and end of each entry, so a later one would have no place on the
  // clock.
  if (seq->laidOut) {
    Log::Error(std::string("Tween ") + operation + ": the sequence is already playing; build it before its first update");
    return nullptr;
  }
  return seq;
}

void TweenStore::AddItem(TweenRecord& seq, SequenceItem&& item) {
  auto& items = seq.Extra().items;
  if (items.empty()) items.reserve(4);  // a callout's or a pop's sequence holds a few
  items.push_back(std::move(item));
}

void TweenStore::Append(uint64_t sequence, uint64_t child, bool join) {
  const char* op = join ? "Join" : "Append";
  TweenRecord* seq = OpenSequence(sequence, op);
  if (!seq) return;
  TweenRecord* c = FindLive(child);
  if (!c) {
    Log::Error(std::string("Tween ") + op + ": the tween to add has ended or was never created");
    return;
  }
  if (c == seq || c->owned || c->started || c->laidOut) {
    Log::Error(std::string("Tween ") + op + ": the tween to add is already playing or belongs to a sequence");
    return;
  }
  c->owned = true;
  SequenceItem item;
  item.type = SequenceItem::Type::Tween;
  item.join = join;
  item.id = child;
  AddItem(*seq, std::move(item));
}

void TweenStore::AppendInterval(uint64_t sequence, float seconds) {
  TweenRecord* seq = OpenSequence(sequence, "AppendInterval");
  if (!seq) return;
  SequenceItem item;
  item.type = SequenceItem::Type::Interval;
  item.interval = seconds > 0.f ? seconds : 0.0;
  AddItem(*seq, std::move(item));
}

void TweenStore::AppendCallback(uint64_t sequence, std::function<void()> callback) {
  TweenRecord* seq = OpenSequence(sequence, "AppendCallback");
  if (!seq) return;
  SequenceItem item;
  item.type = SequenceItem::Type::Callback;
  item.callback = std::move(callback);
  AddItem(*seq, std::move(item));
}

// Places the entries on the sequence's clock. cursor is the latest end so far, lastStart the start
// of the last appended entry. Append 2 s, Join 3 s, Append 1 s gives 0-2, 0-3 and 3-4, so the
// length is 4.
void TweenStore::Layout(TweenRecord& seq) {
  double cursor = 0.0;
  double lastStart = 0.0;
  if (seq.extra) {
    for (auto& item : seq.extra->items) {
      switch (item.type) {
        case SequenceItem::Type::Tween: {
          double length = 0.0;
          if (TweenRecord* child = FindLive(item.id)) {
            // A nested sequence has length 0 until it is laid out, so the inner one goes first.
            if (child->kind == TweenKind::Sequence && !child->laidOut) Layout(*child);
            length = Total(*child);
          }
          item.start = item.join ? lastStart : cursor;
          // A joined tween leaves lastStart alone, so several joins in a row all start together.
          if (!item.join) lastStart = item.start;
          item.end = item.start + length;
          cursor = std::max(cursor, item.end);
          break;
        }
        case SequenceItem::Type::Interval:
          item.start = cursor;
          item.end = cursor + item.interval;
          // An interval counts as an appended entry: after Append 2 s and an interval of 1 s, a
          // joined tween starts at 2, beside the interval.
          lastStart = cursor;
          cursor = item.end;
          break;
        case SequenceItem::Type::Callback:
          // Takes no time and leaves lastStart alone, so a Join after a callback still lines up
          // with the tween before it.
          item.start = item.end = cursor;
          break;
      }
    }
  }
  seq.length = cursor;
  seq.laidOut = true;
}

// A child sequence that its parent plays again from the start (a restarting loop) plays its
// own entries, callbacks included, again.
void TweenStore::Rewind(TweenRecord& seq) {
  seq.lastCycle = -1;
  seq.lastSequenceTime = -1.0;
  if (!seq.extra) return;
  for (auto& item : seq.extra->items) item.visitedCycle = -1;
}

// Brings the sequence to `progress` of `cycle`, first playing out any cycles that the frame passed
// over, so their callbacks still fire. Returns false when a child's target is gone, which ends the
// whole sequence.
bool TweenStore::PlaySequence(TweenRecord& seq, int cycle, double progress, bool backward) {
  const double len = seq.length;
  const double time = static_cast<double>(Evaluate(seq.ease, static_cast<float>(progress))) * len;
  // An earlier cycle than the last one played means the parent has gone back, so the count starts
  // anew.
  if (seq.lastCycle > cycle) Rewind(seq);
  int guard = 0;
  while (seq.lastCycle < cycle) {
    // Finish the cycle we were in, then enter the next one from its beginning.
    if (seq.lastCycle >= 0) {
      const bool b = IsBackward(seq, seq.lastCycle);
      if (!Pass(seq, seq.lastCycle, seq.lastSequenceTime, b ? 0.0 : len, b)) return false;
      // A callback killed the sequence. That is no failure, hence true; there is just nothing left
      // to play.
      if (!seq.alive) return true;
    }
    ++seq.lastCycle;
    // The 65th cycle entered in one call jumps straight to the wanted one, which bounds the work
    // of a single frame.
    if (++guard > kMaxCyclesPerStep) seq.lastCycle = cycle;
    // Starts just outside the cycle. Pass fires a callback only if it lies after `from`, so
    // starting at 0 would miss one placed at 0.
    seq.lastSequenceTime = IsBackward(seq, seq.lastCycle) ? len + 1.0 : -1.0;
  }
  if (!Pass(seq, cycle, seq.lastSequenceTime, time, backward)) return false;
  seq.lastSequenceTime = time;
  return true;
}

// Moves the sequence's playhead from `from` to `to` within one cycle. Forward, entries run
// in order: a child starts (reads its start values) when the playhead reaches it, and a
// callback fires when the playhead passes it. Backward (yoyo), children run in reverse
// order and callbacks stay silent.
bool TweenStore::Pass(TweenRecord& seq, int cycle, double from, double to, bool backward) {
  if (!seq.extra) return true;
  auto& items = seq.extra->items;  // fixed once the sequence plays
  const size_t n = items.size();
  for (size_t k = 0; k < n; ++k) {
    SequenceItem& item = items[backward ? n - 1 - k : k];
    switch (item.type) {
      case SequenceItem::Type::Interval:
        break;
      case SequenceItem::Type::Callback:
        // The range leaves out `from` and includes `to`: a callback at 2.0 fires on the move from
        // 1.9 to 2.0 and not again on the move from 2.0 to 2.1.
        if (!backward && from < item.start && item.start <= to && item.callback) {
          auto callback = item.callback;  // may fire again in a later cycle
          callback();
          if (!seq.alive) return true;
        }
        break;
      case SequenceItem::Type::Tween: {
        const bool reached = backward ? to <= item.end : to >= item.start;
        if (!reached) break;
        TweenRecord* child = FindLive(item.id);
        if (!child) break;
        const double length = item.end - item.start;
        // Clamping takes a child that a long frame jumped over exactly to its end, not past it.
        const double local = std::clamp(to - item.start, 0.0, length);
        // A child already at this place in this cycle is left alone; otherwise a finished one
        // would keep writing its end value over a later child that moves the same property.
        if (item.visitedCycle == cycle && local == child->playhead) break;
        // Moving to an earlier time while going forward means that the parent has restarted.
        if (!backward && child->kind == TweenKind::Sequence && local < child->playhead) Rewind(*child);
        item.visitedCycle = cycle;
        if (!GoTo(*child, local)) return false;
        if (!seq.alive) return true;
        // Fires once in the life of the sequence, not once per cycle, and only when the end is
        // reached going forward.
        if (!backward && local >= length && !child->completeFired) {
          child->completeFired = true;
          if (child->onComplete) {
            auto callback = std::move(child->onComplete);
            callback();
            if (!seq.alive) return true;
          }
        }
        break;
      }
    }
  }
  return true;
}

// --- playback ----------------------------------------------------------------------------

int TweenStore::Loops(const TweenRecord& t) const {
  // An infinite child would give the sequence an infinite length, and nothing after it would ever
  // start.
  if (t.loops < 0) return t.owned ? 1 : -1;  // a sequence plays a child a finite number of times
  return std::max(1, t.loops);
}

// Delay plus all cycles: 0.5 s delay, 2 s length and 3 loops give 6.5 s. The delay counts once,
// not per loop. For a sequence this also closes it to further entries, since its length needs the
// layout.
double TweenStore::Total(TweenRecord& t) {
  if (t.kind == TweenKind::Sequence && !t.laidOut) Layout(t);
  const int loops = Loops(t);
  if (loops < 0) return kInfinity;
  return static_cast<double>(t.delay) + t.length * loops;
}

bool TweenStore::Begin(TweenRecord& t) {
  if (t.TargetGone()) return false;
  if (Owes(t)) SettleNode(*t.node);  // starts from what the node would hold
  switch (t.kind) {
    case TweenKind::Move: t.from = t.node->Position(); break;
    case TweenKind::LocalMove: t.from = t.node->LocalPosition(); break;
    case TweenKind::Rotate: t.rotationFrom = t.node->Rotation(); break;
    case TweenKind::LocalRotate: t.rotationFrom = t.node->LocalRotation(); break;
    case TweenKind::Scale: t.from = t.node->LocalScale(); break;
    case TweenKind::ShakePosition: t.from = t.node->LocalPosition(); break;
    case TweenKind::ShakeScale: t.from = t.node->LocalScale(); break;
    case TweenKind::Fade: t.from.x = t.alpha->Alpha(); break;
    case TweenKind::Float: t.from.x = (t.extra && t.extra->get) ? t.extra->get() : 0.f; break;
    case TweenKind::Sequence:
      if (!t.laidOut) Layout(t);
      break;
  }
  t.started = true;
  return !t.TargetGone();  // a getter may have destroyed the owner
}

void TweenStore::Apply(TweenRecord& t, double progress) {
  if (Owes(t)) SettleNode(*t.node);
  SetTarget(t, progress);
}

void TweenStore::SetTarget(TweenRecord& t, double progress) {
  float e = Evaluate(t.ease, static_cast<float>(progress));
  // A shake's strength never overshoots, whatever its ease.
  if (t.kind == TweenKind::ShakePosition || t.kind == TweenKind::ShakeScale) e = std::clamp(e, 0.f, 1.f);
  switch (t.kind) {
    case TweenKind::Move: t.node->SetPosition(Snapped(glm::mix(t.from, t.to, e), t.snapping)); break;
    case TweenKind::LocalMove: t.node->SetLocalPosition(Snapped(glm::mix(t.from, t.to, e), t.snapping)); break;
    case TweenKind::Rotate: t.node->SetRotation(glm::slerp(t.rotationFrom, t.rotationTo, e)); break;
    case TweenKind::LocalRotate: t.node->SetLocalRotation(glm::slerp(t.rotationFrom, t.rotationTo, e)); break;
    case TweenKind::Scale: t.node->SetLocalScale(glm::mix(t.from, t.to, e)); break;
    case TweenKind::ShakePosition: t.node->SetLocalPosition(Snapped(t.from + t.extra->shake.At(e), t.snapping)); break;
    case TweenKind::ShakeScale: t.node->SetLocalScale(Snapped(t.from + t.extra->shake.At(e), t.snapping)); break;
    case TweenKind::Fade: t.alpha->SetAlpha(t.from.x + (t.to.x - t.from.x) * e); break;
    case TweenKind::Float:
      if (t.extra && t.extra->set) t.extra->set(t.from.x + (t.to.x - t.from.x) * e);
      break;
    case TweenKind::Sequence: break;
  }
}

bool TweenStore::GoTo(TweenRecord& t, double time, bool finishing) {
  if (t.TargetGone()) return false;
  const double requested = time;
  if (time < t.delay) {
    if (!t.started) {
      t.playhead = requested;
      return true;
    }
    time = t.delay;  // played back into its delay (a yoyo sequence): hold the start
  }
  if (!t.started && !Begin(t)) return false;

  const double active = time - t.delay;
  const double len = t.length;
  const int loops = Loops(t);
  const auto [cycle, frac] = len <= 0.0 ? CyclePoint{loops > 0 ? loops - 1 : 0, 1.0}
                                        : CycleAt(active, len, loops, finishing);
  const bool backward = IsBackward(t, cycle);
  const double progress = backward ? 1.0 - frac : frac;
  t.playhead = requested;
  if (t.kind == TweenKind::Sequence) return PlaySequence(t, cycle, progress, backward);
  Apply(t, progress);
  return !t.TargetGone();
}

void TweenStore::End(TweenRecord& t, bool complete) {
  if (!t.alive) return;
  if (t.owed) {
    if (!t.TargetGone()) {
      SettleNode(*t.node);
    } else {
      t.owed = false;
      --owed_;
      ForgetOwedNode(t.node);  // compared, never followed: the node is gone
    }
  }
  t.alive = false;
  dirty_ = true;
  if (t.extra)
    for (auto& item : t.extra->items)
      if (item.type == SequenceItem::Type::Tween)
        if (TweenRecord* child = FindLive(item.id)) End(*child, false);
  if (complete && !t.completeFired && t.onComplete) {
    t.completeFired = true;
    auto callback = std::move(t.onComplete);
    callback();
  }
}

// Nearly every step is of a started tween, not a sequence, with a length, part-way along
// its own clock: the endless shakes of the car bodies every frame. This plays it as Total
// and GoTo would (the same CycleAt and Apply, Total's sum in its order), without the cases
// such a tween cannot be in. False, having changed nothing, when the tween ends in
// this step (End runs its callbacks) or has not moved since the last one (frozen).
bool TweenStore::PlayOwnClock(TweenRecord& t) {
  const int loops = Loops(t);
  const double len = t.length;
  const double total = loops < 0 ? kInfinity : static_cast<double>(t.delay) + len * loops;
  const double time = t.elapsed;
  if (time >= total - kEpsilon || time == t.playhead) return false;
  // Played back into its delay cannot happen on its own clock, which only runs forward;
  // held at its start all the same, as GoTo holds it.
  const double active = ActiveAt(t, time);
  t.playhead = time;
  if (Deferrable(t) && !t.node->ActiveInHierarchy()) {
    Owe(t, active);  // where along its cycles it stands is worked out if it is ever set
    return true;
  }
  Apply(t, ProgressAt(t, active));
  if (t.TargetGone()) End(t, false);
  return true;
}

// --- tweens of inactive nodes ------------------------------------------------------------

namespace {

// Whether the node still holds what it held when `t` was last owed: set by someone else since,
// it keeps what they set, as it would have kept it after the tween's last step.
bool HeldStill(const TweenRecord& t) {
  switch (t.kind) {
    case TweenKind::LocalMove:
    case TweenKind::ShakePosition: return t.node->LocalPosition() == t.held;
    case TweenKind::LocalRotate: return t.node->LocalRotation() == t.heldRotation;
    default: return t.node->LocalScale() == t.held;
  }
}

}  // namespace

double TweenStore::ProgressAt(const TweenRecord& t, double active) const {
  const auto [cycle, frac] = CycleAt(active, t.length, Loops(t), false);
  return IsBackward(t, cycle) ? 1.0 - frac : frac;
}

bool TweenStore::Deferrable(const TweenRecord& t) {
  // What these set is the node's own local value, worked out from the tween alone: set later,
  // it comes out the same. World moves and turns read the parent's pose, fades and float
  // tweens call out.
  switch (t.kind) {
    case TweenKind::LocalMove:
    case TweenKind::LocalRotate:
    case TweenKind::Scale:
    case TweenKind::ShakePosition:
    case TweenKind::ShakeScale: return t.node != nullptr;
    default: return false;
  }
}

uint64_t TweenStore::MaskBit(const SceneNode* node) {
  return uint64_t{1} << ((reinterpret_cast<uintptr_t>(node) >> 6) & 63);
}

bool TweenStore::Owes(const TweenRecord& t) const {
  // Every tween that sets something asks this: a bit per owed node, mostly clear, answers
  // most of them without the walk.
  return (owedMask_ & MaskBit(t.node)) != 0 && t.node && !t.TargetGone() &&
         std::find(owedNodes_.begin(), owedNodes_.end(), t.node) != owedNodes_.end();
}

void TweenStore::ForgetOwedNode(const SceneNode* node) {
  std::erase(owedNodes_, node);
  owedMask_ = 0;
  for (const SceneNode* n : owedNodes_) owedMask_ |= MaskBit(n);
}

void TweenStore::Owe(TweenRecord& t, double active) {
  if (!t.owed) {
    t.owed = true;
    ++owed_;
    if (std::find(owedNodes_.begin(), owedNodes_.end(), t.node) == owedNodes_.end()) {
      owedNodes_.push_back(t.node);
      owedMask_ |= MaskBit(t.node);
    }
  }
  t.owedActive = active;
  switch (t.kind) {
    case TweenKind::LocalMove:
    case TweenKind::ShakePosition: t.held = t.node->LocalPosition(); break;
    case TweenKind::LocalRotate: t.heldRotation = t.node->LocalRotation(); break;
    default: t.held = t.node->LocalScale(); break;
  }
}

void TweenStore::SettleNode(const SceneNode& node) {
  // Which of them still set their part is decided before any sets it; then they set it in
  // their running order, as their steps did.
  bool any = false;
  for (const uint32_t slot : running_) {
    TweenRecord& r = Record(slot);
    if (!r.owed || r.node != &node || r.TargetGone()) continue;
    r.settle = HeldStill(r);
    any = true;
  }
  ForgetOwedNode(&node);
  if (!any) return;
  for (const uint32_t slot : running_) {
    TweenRecord& r = Record(slot);
    if (!r.owed || r.node != &node || r.TargetGone()) continue;
    r.owed = false;
    --owed_;
    if (r.settle) SetTarget(r, ProgressAt(r, r.owedActive));
  }
}

void TweenStore::SettleActivated() {
  for (size_t i = 0; i < running_.size() && owed_ > 0; ++i) {
    TweenRecord& r = Record(running_[i]);
    if (r.owed && !r.TargetGone() && r.node->ActiveInHierarchy()) SettleNode(*r.node);
  }
}

void TweenStore::Step(TweenRecord& t, float dt) {
  if (t.TargetGone()) {
    End(t, false);
    return;
  }
  t.elapsed += dt;
  if (t.started && t.kind != TweenKind::Sequence && t.length > 0.0 && PlayOwnClock(t)) return;
  const double total = Total(t);
  const bool finished = t.elapsed >= total - kEpsilon;
  const double time = finished ? total : t.elapsed;
  if (t.started && !finished && time == t.playhead) return;  // frozen (time scale 0)
  if (!GoTo(t, time)) {
    End(t, false);
    return;
  }
  if (finished) End(t, true);
}

void TweenStore::Kill(uint64_t id, bool complete) {
  TweenRecord* t = FindLive(id);
  // A child belongs to its sequence; killing the sequence stops it.
  if (!t || t->owned) return;
  if (!complete) {
    End(*t, false);
    return;
  }
  try {
    // For a sequence killed before its first update this also lays it out, so completing it can
    // run its entries.
    const double total = Total(*t);
    double target = total;
    if (total == kInfinity) {
      // Endless: finish the cycle it is in.
      const double active = std::max(0.0, t->playhead - t->delay);
      const double cycle = t->length > 0.0 ? std::floor(active / t->length) : 0.0;
      // Delay 1, length 2 and playhead 6 give 5 active, cycle 2, and a target of 1 + 3 * 2 = 7,
      // the end of that cycle.
      target = t->delay + (cycle + 1.0) * t->length;
    }
    if (GoTo(*t, target, true))
      End(*t, true);
    else
      End(*t, false);
  } catch (const std::exception& e) {
    ReportFailure(e.what());
    End(*t, false);
  } catch (...) {
    ReportFailure("unknown exception");
    End(*t, false);
  }
}

void TweenStore::Update(float dt) {
  if (updating_) return;
  if (!(dt > 0.f)) dt = 0.f;
  Compact();
  updating_ = true;
  // Tweens created from here on wait in pending_ and run from the next update.
  const size_t n = running_.size();
  for (size_t i = 0; i < n; ++i) {
    TweenRecord& t = Record(running_[i]);
    if (!t.alive || t.owned) continue;
    // An endless tween owed to a node still hidden: what Step would do, without its calls
    // (a car's hidden bodies shake every frame).
    if (t.owed && t.loops < 0 && !t.TargetGone() && !t.node->ActiveInHierarchy()) {
      const double time = t.elapsed + dt;
      if (time != t.playhead) {
        t.elapsed = time;
        t.playhead = time;
        Owe(t, ActiveAt(t, time));
        continue;
      }
    }
    try {
      Step(t, dt);
    } catch (const std::exception& e) {
      ReportFailure(e.what());
      End(t, false);
    } catch (...) {
      ReportFailure("unknown exception");
      End(t, false);
    }
  }
  updating_ = false;
}

}  // namespace engine
