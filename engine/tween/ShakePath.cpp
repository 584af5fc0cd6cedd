#include "engine/tween/ShakePath.h"

#include "engine/core/Random.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// A very long shake at a high vibrato is still one cheap path.
constexpr int kMaxSteps = 4096;

Vec3 RandomUnit() {
  const float z = Random::Range(-1.f, 1.f);
  const float phi = Random::Range(0.f, 6.2831853f);
  const float r = std::sqrt(std::max(0.f, 1.f - z * z));
  return {r * std::cos(phi), r * std::sin(phi), z};
}

// Keeps only the axes that shake, so that a shake along x alone still swings at full
// strength; the result is a unit vector (or zero when nothing shakes).
Vec3 Masked(Vec3 v, Vec3 mask) {
  v *= mask;
  const float len = glm::length(v);
  if (len > 1e-6f) return v / len;
  for (int i = 0; i < 3; ++i)
    if (mask[i] != 0.f) {
      Vec3 axis(0.f);
      axis[i] = 1.f;
      return axis;
    }
  return Vec3(0.f);
}

// `dir` turned by `degrees` toward a random direction perpendicular to it.
Vec3 Turned(Vec3 dir, float degrees) {
  Vec3 perp = RandomUnit();
  perp -= dir * glm::dot(perp, dir);
  const float len = glm::length(perp);
  if (len < 1e-6f) return dir;
  perp /= len;
  const float a = degrees * kDegToRad;
  return dir * std::cos(a) + perp * std::sin(a);
}

}  // namespace

ShakePath ShakePath::Make(const ShakeSettings& s) {
  ShakePath path;
  path.smooth_ = s.mode == ShakeRandomness::Harmonic;
  const float wanted = std::max(0.f, static_cast<float>(s.vibrato)) * std::max(0.f, s.duration);
  const int steps = std::clamp(static_cast<int>(std::lround(std::min(wanted, float(kMaxSteps)))), 2, kMaxSteps);
  const float randomness = std::clamp(s.randomness, 0.f, 180.f);
  const Vec3 strength = glm::abs(s.strength);
  const Vec3 mask(strength.x > 0.f ? 1.f : 0.f, strength.y > 0.f ? 1.f : 0.f, strength.z > 0.f ? 1.f : 0.f);

  path.points_.assign(static_cast<size_t>(steps) + 1, Vec3(0.f));
  Vec3 dir = Masked(RandomUnit(), mask);
  Vec3 base = dir;  // harmonic: the slowly turning axis of the swing
  for (int i = 1; i < steps; ++i) {
    if (i > 1) {
      if (path.smooth_) {
        base = Masked(Turned(base, Random::Range(0.f, randomness * 0.25f)), mask);
        dir = (i % 2 == 0) ? -base : base;
      } else {
        // Each step swings back through the centre, turned by up to `randomness`.
        dir = Masked(Turned(-dir, Random::Range(0.f, randomness)), mask);
      }
    }
    const float amplitude = s.fadeOut ? 1.f - static_cast<float>(i) / static_cast<float>(steps) : 1.f;
    path.points_[static_cast<size_t>(i)] = dir * strength * amplitude;
  }
  return path;
}

Vec3 ShakePath::At(float progress) const {
  if (points_.size() < 2) return Vec3(0.f);
  const int steps = StepCount();
  const float x = std::clamp(progress, 0.f, 1.f) * static_cast<float>(steps);
  const int i = std::min(static_cast<int>(x), steps - 1);
  float f = x - static_cast<float>(i);
  if (smooth_) f = 0.5f - 0.5f * std::cos(f * 3.14159265f);
  return glm::mix(points_[static_cast<size_t>(i)], points_[static_cast<size_t>(i) + 1], f);
}

}  // namespace engine
