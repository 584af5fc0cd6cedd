// The haptics service: one medium-impact pulse. Phones pulse the motor; the desktop build
// counts pulses and logs them at debug level.
#pragma once

#include "engine/core/SceneService.h"

#include <functional>

namespace engine {

class Scene;

class HapticFeedback : public SceneService {
 public:
  explicit HapticFeedback(Scene&) {}
  // Plays one medium-impact pulse.
  void PlayMediumImpact();
  int PulseCount() const { return pulses_; }
  // A platform backend (a phone's vibrator); the default only counts.
  void SetBackend(std::function<void()> pulse) { backend_ = std::move(pulse); }

 private:
  int pulses_ = 0;
  std::function<void()> backend_;
};

}  // namespace engine
