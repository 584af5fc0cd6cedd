// The path of one shake cycle: offsets from the shaken value at evenly spaced steps,
// starting and ending at zero, so that a shake ends exactly where it began.
#pragma once

#include "engine/core/Math.h"
#include "engine/tween/Tween.h"

#include <vector>

namespace engine {

class ShakePath {
 public:
  ShakePath() = default;

  // Draws the steps from engine::Random, the process's one random source, so that a seeded
  // run shakes the same way every time. Steps: vibrato x duration (at least two: out and
  // back). Every offset stays within `strength` on each axis.
  static ShakePath Make(const ShakeSettings& settings);

  // Offset at `progress` in [0, 1] (clamped); zero at both ends.
  Vec3 At(float progress) const;
  int StepCount() const { return static_cast<int>(points_.size()) - 1; }

 private:
  std::vector<Vec3> points_;  // points_[0] and points_.back() are zero
  bool smooth_ = false;       // harmonic shakes swing smoothly between their steps
};

}  // namespace engine
