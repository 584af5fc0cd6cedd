// Remapping a float from one range to another. Plain float divisions: equal bounds of the
// source range give an infinite or NaN result, as a caller dividing by zero would expect.
#pragma once

namespace Plugins::VantoUtils {

class FloatExt {
 public:
  // (value - minFrom) / (maxFrom - minFrom) * (maxTo - minTo) + minTo; not clamped.
  static float Remap(float value, float minFrom, float maxFrom, float minTo, float maxTo) {
    return (value - minFrom) / (maxFrom - minFrom) * (maxTo - minTo) + minTo;
  }
  // Where `value` lies between `min` (0) and `max` (1); not clamped.
  static float Remap01(float value, float min, float max) { return (value - min) / (max - min) + 0.f; }
};

}  // namespace Plugins::VantoUtils
