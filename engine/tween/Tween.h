// Tweens of the tweening service: value types for their settings and the handle through
// which a running tween or sequence is configured and killed.
#pragma once

#include "engine/core/Math.h"
#include "engine/tween/Ease.h"

#include <cstdint>
#include <functional>

namespace engine {

class TweenService;

enum class LoopType {
  Restart,  // each loop starts again from the start value
  Yoyo,     // every other loop runs backwards
};

enum class ShakeRandomness {
  Full,      // each shake step points anywhere
  Harmonic,  // steps alternate around a slowly turning direction
};

// A shake of position or scale around the value it had when the shake began; the value is
// back where it started when the shake ends.
struct ShakeSettings {
  float duration = 1.f;
  Vec3 strength{1.f, 1.f, 1.f};
  int vibrato = 10;          // shake steps per second
  float randomness = 90.f;   // degrees (0..180) a step may turn from the previous one
  bool snapping = false;     // round to whole units
  bool fadeOut = true;       // strength falls to 0 toward the end
  ShakeRandomness mode = ShakeRandomness::Full;
};

// A running tween or sequence. A default handle refers to nothing; every operation on a
// handle whose tween has ended or been killed does nothing.
class TweenHandle {
 public:
  TweenHandle() = default;

  bool IsActive() const;
  bool IsPlaying() const { return IsActive(); }
  // Stops where it is, without completing (complete = true jumps to the end and runs the
  // completion callback first).
  void Kill(bool complete = false);

  TweenHandle& SetEase(EaseKind ease);
  // loops: total number of runs; -1 = endless.
  TweenHandle& SetLoops(int loops, LoopType type = LoopType::Restart);
  TweenHandle& SetDelay(float seconds);
  TweenHandle& OnComplete(std::function<void()> callback);

  // Sequences only: Append runs `tween` after everything so far; Join runs it alongside the
  // last appended tween; the child is owned by the sequence from then on.
  TweenHandle& Append(TweenHandle tween);
  TweenHandle& Join(TweenHandle tween);
  TweenHandle& AppendInterval(float seconds);
  TweenHandle& AppendCallback(std::function<void()> callback);

  uint64_t Id() const { return id_; }
  friend bool operator==(const TweenHandle&, const TweenHandle&) = default;

 private:
  friend class TweenService;
  TweenHandle(TweenService* service, uint64_t id) : service_(service), id_(id) {}
  TweenService* service_ = nullptr;
  uint64_t id_ = 0;
};

}  // namespace engine
