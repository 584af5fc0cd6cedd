// Small motion formulas (speed, distance, time) and direction and heading helpers. The
// divisions are plain float divisions: a zero time or speed gives an infinite or NaN result.
#pragma once

#include "engine/core/Math.h"

namespace Plugins::VantoUtils {

class ExtraMathf {
 public:
  static float GetSpeed(float distance, float time) { return distance / time; }
  static float GetDistance(float speed, float time) { return speed * time; }
  static float GetTime(float distance, float speed) { return distance / speed; }

  // `v` divided by its length when that is above 0.00001, otherwise the zero vector.
  static engine::Vec3 Normalize(engine::Vec3 v);
  // Normalize(to - from): the zero vector for equal points.
  static engine::Vec3 GetDirection(engine::Vec3 from, engine::Vec3 to);
  // The heading of `direction` about the vertical axis, in degrees (0 along +z, 90 along
  // +x), applied to each Euler axis in proportion to `axis`: with axis (0, 1, 0) the
  // rotation turns about the vertical axis to face `direction`. Euler angles compose as the
  // engine's do (roll, then pitch, then yaw).
  static engine::Quat GetRotation(engine::Vec3 direction, engine::Vec3 axis);
  static engine::Quat GetRotation(engine::Vec3 from, engine::Vec3 to, engine::Vec3 axis);
};

}  // namespace Plugins::VantoUtils
