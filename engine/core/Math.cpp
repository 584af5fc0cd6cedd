#include "engine/core/Math.h"

#include <algorithm>

namespace engine {

Quat EulerToQuat(Vec3 degrees) {
  const Vec3 r = degrees * kDegToRad;
  const Quat qx = glm::angleAxis(r.x, kVecRight);
  const Quat qy = glm::angleAxis(r.y, kVecUp);
  const Quat qz = glm::angleAxis(r.z, kVecForward);
  return qy * qx * qz;
}

namespace {
float Wrap360(float degrees) {
  float d = std::fmod(degrees, 360.f);
  if (d < 0.f) d += 360.f;
  if (d >= 360.f) d -= 360.f;
  // Values a hair below zero round to 360 after the addition; keep the range half-open.
  return d >= 360.f ? 0.f : d;
}
}  // namespace

Vec3 QuatToEuler(Quat q) {
  // R = Ry * Rx * Rz; glm matrices are column-major, so R[row][col] is m[col][row].
  const glm::mat3 m = glm::mat3_cast(glm::normalize(q));
  const float r12 = m[2][1];
  const float sx = std::clamp(-r12, -1.f, 1.f);
  float x = std::asin(sx);
  float y, z;
  if (std::fabs(sx) < 0.99999f) {
    y = std::atan2(m[2][0], m[2][2]);
    z = std::atan2(m[0][1], m[1][1]);
  } else {
    // Looking straight up or down: yaw and roll turn about the same axis; put it all in yaw.
    y = std::atan2(-m[0][2], m[0][0]);
    z = 0.f;
  }
  return {Wrap360(x * kRadToDeg), Wrap360(y * kRadToDeg), Wrap360(z * kRadToDeg)};
}

Quat LookRotation(Vec3 forward, Vec3 up) {
  const float len = glm::length(forward);
  if (len < 1e-6f) return QuatIdentity();
  const Vec3 z = forward / len;
  Vec3 x = glm::cross(up, z);
  if (glm::length(x) < 1e-6f) {
    // Forward parallel to up: any right axis will do; pick one that is stable.
    x = glm::cross(std::fabs(z.x) < 0.9f ? kVecRight : kVecForward, z);
    x = glm::cross(x, z);
  }
  x = glm::normalize(x);
  const Vec3 y = glm::cross(z, x);
  glm::mat3 m;
  m[0] = x;
  m[1] = y;
  m[2] = z;
  return glm::normalize(glm::quat_cast(m));
}

float AngleBetween(Quat a, Quat b) {
  const float d = std::min(std::fabs(glm::dot(glm::normalize(a), glm::normalize(b))), 1.f);
  return 2.f * std::acos(d) * kRadToDeg;
}

Quat RotateTowards(Quat from, Quat to, float maxDegrees) {
  const float angle = AngleBetween(from, to);
  if (angle <= 0.f || maxDegrees >= angle) return to;
  if (maxDegrees <= 0.f) return from;
  return glm::slerp(from, to, maxDegrees / angle);
}

int RoundToEven(float value) { return static_cast<int>(std::nearbyint(value)); }

}  // namespace engine
