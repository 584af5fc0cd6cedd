// Game time of one scene: the scaled frame duration, the time since start and the time
// scale. Clocks are doubles so that long runs do not drift.
#pragma once

#include <cstdint>

namespace engine {

class GameTime {
 public:
  static constexpr float kFixedDeltaTime = 0.02f;

  // Frame duration in game time (scaled by TimeScale).
  float DeltaTime() const { return deltaTime_; }
  float UnscaledDeltaTime() const { return unscaledDeltaTime_; }
  // Game time since the scene started, in scaled seconds.
  double TimeSinceStart() const { return timeSinceStart_; }
  double UnscaledTimeSinceStart() const { return unscaledTimeSinceStart_; }
  float TimeScale() const { return timeScale_; }
  // Negative scales are treated as 0.
  void SetTimeScale(float scale) { timeScale_ = scale < 0.f ? 0.f : scale; }
  int64_t FrameCount() const { return frameCount_; }
  float FixedDeltaTime() const { return kFixedDeltaTime; }

 private:
  friend class Scene;
  float deltaTime_ = 0.f;
  float unscaledDeltaTime_ = 0.f;
  double timeSinceStart_ = 0.0;
  double unscaledTimeSinceStart_ = 0.0;
  double fixedAccumulator_ = 0.0;
  float timeScale_ = 1.f;
  int64_t frameCount_ = 0;
};

}  // namespace engine
