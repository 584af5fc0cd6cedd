// One tween or sequence as the tween store keeps it (private to engine/tween). Records
// live in one contiguous array; the rarely used parts (getter/setter, shake path, sequence
// layout) sit behind `extra` so that the hot part stays small.
#pragma once

#include "engine/core/ColorAlpha.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/tween/Ease.h"
#include "engine/tween/ShakePath.h"
#include "engine/tween/Tween.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace engine {

class SceneNode;

enum class TweenKind : uint8_t {
  Move,
  LocalMove,
  Rotate,
  LocalRotate,
  Scale,
  ShakePosition,
  ShakeScale,
  Fade,
  Float,
  Sequence,
};

// An entry of a sequence, in the order it was added.
struct SequenceItem {
  enum class Type : uint8_t { Tween, Interval, Callback };
  Type type = Type::Tween;
  bool join = false;       // runs alongside the last appended entry
  uint64_t id = 0;         // Tween: the child
  double interval = 0.0;   // Interval: its length
  std::function<void()> callback;
  // Laid out when the sequence starts: where the entry runs on the sequence's clock.
  double start = 0.0;
  double end = 0.0;
  int visitedCycle = -1;   // the sequence cycle in which the child was last moved
};

struct TweenExtra {
  std::function<float()> get;
  std::function<void(float)> set;
  ShakePath shake;
  std::vector<SequenceItem> items;
};

struct TweenRecord {
  uint32_t slot = 0;
  TweenKind kind = TweenKind::Move;
  EaseKind ease = kDefaultEase;
  LoopType loopType = LoopType::Restart;
  bool alive = true;
  bool owned = false;       // a child of a sequence, played by it
  bool started = false;     // start values read
  bool laidOut = false;     // sequence: entries placed on its clock
  bool snapping = false;
  bool completeFired = false;
  // Played while its node was inactive: what it would have set is kept, not set (see
  // TweenStore::Owe).
  bool owed = false;
  bool settle = false;      // marked by TweenStore::SettleNode
  double owedActive = 0.0;  // its own clock past the delay, when it was last owed
  Vec3 held{0.f};           // the node's value of what this tween sets, when it was last owed
  Quat heldRotation = QuatIdentity();
  int loops = 1;            // -1: endless
  float duration = 0.f;
  float delay = 0.f;
  double length = 0.0;      // one cycle: the duration, or a sequence's laid-out length
  double elapsed = 0.0;     // own clock, for tweens not in a sequence
  double playhead = -1.0;   // local time last played to
  // Sequence playback: the cycle and the (eased) sequence time last played.
  int lastCycle = -1;
  double lastSequenceTime = -1.0;

  SceneNode* node = nullptr;
  IColorAlpha* alpha = nullptr;
  std::shared_ptr<const LifeToken> life;  // of the node or owner; null for sequences

  Vec3 from{0.f};
  Vec3 to{0.f};
  Quat rotationFrom = QuatIdentity();
  Quat rotationTo = QuatIdentity();

  std::function<void()> onComplete;
  std::unique_ptr<TweenExtra> extra;

  bool TargetGone() const { return life && life->destroyed; }
  TweenExtra& Extra() {
    if (!extra) extra = std::make_unique<TweenExtra>();
    return *extra;
  }
};

}  // namespace engine
