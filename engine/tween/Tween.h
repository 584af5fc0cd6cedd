// Tweens of the tweening service: value types for their settings and the handle through
// which a running tween or sequence is configured and killed.
#pragma once

#include "engine/core/Math.h"
#include "engine/tween/Ease.h"

#include <cstdint>
#include <functional>

namespace engine {

class TweenService;
struct TweenRecord;

enum class LoopType {
  Restart,  // each loop starts again from the start value
  Yoyo,     // every other loop runs backwards
};

enum class ShakeRandomness {
  Full,      // each step swings back through the centre, turned by up to `randomness`
  Harmonic,  // smooth swings to and fro along a slowly turning direction
};

// A shake of position or scale around the value it had when the shake began; the value is
// back where it started when the shake ends.
struct ShakeSettings {
  float duration = 1.f;
  Vec3 strength{1.f, 1.f, 1.f};
  int vibrato = 10;          // shake steps per second
  float randomness = 90.f;   // degrees (0..180) a step may turn away from swinging straight back
  bool snapping = false;     // round to whole units
  bool fadeOut = true;       // strength falls to 0 toward the end
  ShakeRandomness mode = ShakeRandomness::Full;
};

// A running tween or sequence. A default handle refers to nothing; every operation on a
// handle whose tween has ended or been killed does nothing. Settings (ease, loops, delay)
// are meant to be given before the tween's first update. A handle must not outlive its
// scene.
class TweenHandle {
 public:
  TweenHandle() = default;

  bool IsActive() const;
  bool IsPlaying() const { return IsActive(); }
  // Stops where it is, without completing (complete = true jumps to the end, the end of the
  // current cycle for endless loops, and runs the completion callback). A tween inside a
  // sequence belongs to it: kill the sequence instead.
  void Kill(bool complete = false);

  TweenHandle& SetEase(EaseKind ease);
  // loops: total number of runs; -1 = endless.
  TweenHandle& SetLoops(int loops, LoopType type = LoopType::Restart);
  // Waits `seconds` before the first cycle; the start values are read when it has passed.
  TweenHandle& SetDelay(float seconds);
  // Runs once when a finite tween completes; never on Kill() or when its target was destroyed.
  TweenHandle& OnComplete(std::function<void()> callback);

  // Sequences only, before their first update: Append runs `tween` after everything so far;
  // Join runs it alongside the last appended tween; the child is owned by the sequence from
  // then on, and reads its start values when its turn comes. A callback fires when the
  // sequence passes it going forward (each cycle; not while a yoyo runs backwards).
  TweenHandle& Append(TweenHandle tween);
  TweenHandle& Join(TweenHandle tween);
  TweenHandle& AppendInterval(float seconds);
  TweenHandle& AppendCallback(std::function<void()> callback);

  uint64_t Id() const { return id_; }
  friend bool operator==(const TweenHandle&, const TweenHandle&) = default;

 private:
  friend class TweenService;
  TweenHandle(TweenService* service, uint64_t id) : service_(service), id_(id) {}
  TweenRecord* Live() const;
  TweenService* service_ = nullptr;
  uint64_t id_ = 0;
};

}  // namespace engine
