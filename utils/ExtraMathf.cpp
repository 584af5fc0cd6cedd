/*
 * Turns offsets into unit directions and headings, with near-zero lengths mapped to the zero
 * vector instead of divided.
 */
#include "utils/ExtraMathf.h"

#include <cmath>

namespace Plugins::VantoUtils {

engine::Vec3 ExtraMathf::Normalize(engine::Vec3 v) {
  const float length = glm::length(v);
  return length > 0.00001f ? v / length : engine::Vec3(0.f);
}

engine::Vec3 ExtraMathf::GetDirection(engine::Vec3 from, engine::Vec3 to) { return Normalize(to - from); }

engine::Quat ExtraMathf::GetRotation(engine::Vec3 direction, engine::Vec3 axis) {
  // The y component plays no part: (1, 5, 1) gives 45 degrees, and a zero direction gives 0.
  const float angle = std::atan2(direction.x, direction.z) * engine::kRadToDeg;
  return engine::EulerToQuat(axis * angle);
}

engine::Quat ExtraMathf::GetRotation(engine::Vec3 from, engine::Vec3 to, engine::Vec3 axis) {
  return GetRotation(Normalize(to - from), axis);
}

}  // namespace Plugins::VantoUtils
