// A particle effect that can be played and stopped. Particles are not simulated frame by
// frame: each one is a pure function of the time since it was emitted, so an effect costs
// nothing in headless runs and draws the same in every frame the renderer asks for.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

#include <cstdint>

namespace engine {

class ParticleEffect final : public Component {
 public:
  // Authored look.
  Color startColor = Color(1.f, 0.9f, 0.5f, 1.f);
  Color endColor = Color(1.f, 0.4f, 0.1f, 0.f);
  float startSize = 0.3f;
  float endSize = 0.05f;
  float lifetime = 0.5f;       // seconds each particle lives
  float speed = 3.f;           // units per second at emission
  float spread = 45.f;         // cone half-angle around the node's up axis, degrees
  Vec3 gravity{0.f, -4.f, 0.f};
  float rate = 0.f;            // particles per second while playing (0: bursts only)
  int burst = 12;              // particles emitted at once by Play
  bool loop = false;           // keep emitting at `rate` until stopped
  bool playOnCreate = false;

  void OnCreate() override;

  void Play();
  void Stop();
  bool IsPlaying() const;
  // Number of Play calls so far (tests and the renderer read it).
  int PlayCount() const { return playCount_; }
  // Game time (since scene start) of the last Play and Stop; negative when never.
  double PlayTime() const { return playTime_; }
  double StopTime() const { return stopTime_; }
  uint32_t Seed() const { return seed_; }

 private:
  double playTime_ = -1.0;
  double stopTime_ = -1.0;
  int playCount_ = 0;
  uint32_t seed_ = 0;
};

}  // namespace engine
