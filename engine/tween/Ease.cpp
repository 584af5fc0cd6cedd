// The easing curves. Each maps t in [0, 1] to progress with f(0) = 0 and f(1) = 1; the
// usual closed forms of the Penner equations (Back with overshoot 1.70158, Elastic with
// period 0.3, and 0.45 for the in-out form, Bounce with the four-arc curve).
#include "engine/tween/Ease.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {
namespace {

// The compiler's pi at float precision; the sine curves and both elastic constants are built on
// it.
constexpr float kPi = std::numbers::pi_v<float>;
// With this value InBack dips to about -0.1 near t = 0.42 before it climbs to 1.
constexpr float kBack = 1.70158f;
// InOutBack halves its curve, which would halve the dip too; the larger constant brings it back to
// about -0.1.
constexpr float kBackInOut = kBack * 1.525f;
constexpr float kElastic = 2.f * kPi / 3.f;         // period 0.3
constexpr float kElasticInOut = 2.f * kPi / 4.5f;   // period 0.45

// Four parabolas with one steepness, 7.5625 = 2.75 * 2.75, so the first arc reaches 1 exactly at t
// = 1 / 2.75. Each later arc moves t to its own centre and adds a lift. For t = 0.5 the second arc
// applies: 0.5 - 0.5455 = -0.0455, squared and scaled 0.0156, plus 0.75 gives 0.7656.
float OutBounce(float t) {
  constexpr float n = 7.5625f;
  constexpr float d = 2.75f;
  if (t < 1.f / d) return n * t * t;
  if (t < 2.f / d) {
    t -= 1.5f / d;
    return n * t * t + 0.75f;
  }
  if (t < 2.5f / d) {
    t -= 2.25f / d;
    return n * t * t + 0.9375f;
  }
  // At t = 1 the shifted t is 0.04545, which gives 0.015625 + 0.984375 = 1.
  t -= 2.625f / d;
  return n * t * t + 0.984375f;
}

float Power(float t, int n) {
  float r = 1.f;
  for (int i = 0; i < n; ++i) r *= t;
  return r;
}

float InPow(float t, int n) { return Power(t, n); }
// InPow turned around in both time and value: OutPow(0.25, 2) = 1 - 0.75 * 0.75 = 0.4375.
float OutPow(float t, int n) { return 1.f - Power(1.f - t, n); }
float InOutPow(float t, int n) {
  // The factor 2^(n-1) makes both halves meet at 0.5: for n = 3 and t = 0.5 it is 4 * 0.125.
  if (t < 0.5f) return Power(2.f, n - 1) * Power(t, n);
  return 1.f - Power(-2.f * t + 2.f, n) / 2.f;
}

}  // namespace

// NaN fails the first test and so yields 0. Past the two early returns t lies strictly between 0
// and 1, which keeps the square roots of the Circ curves real.
float Evaluate(EaseKind ease, float t) {
  // Clamping keeps every curve's end points exact, whatever rounding produced t.
  if (!(t > 0.f)) return 0.f;
  if (t >= 1.f) return 1.f;
  switch (ease) {
    case EaseKind::Linear: return t;

    case EaseKind::InSine: return 1.f - std::cos(t * kPi / 2.f);
    case EaseKind::OutSine: return std::sin(t * kPi / 2.f);
    case EaseKind::InOutSine: return -(std::cos(kPi * t) - 1.f) / 2.f;

    case EaseKind::InQuad: return InPow(t, 2);
    case EaseKind::OutQuad: return OutPow(t, 2);
    case EaseKind::InOutQuad: return InOutPow(t, 2);
    case EaseKind::InCubic: return InPow(t, 3);
    case EaseKind::OutCubic: return OutPow(t, 3);
    case EaseKind::InOutCubic: return InOutPow(t, 3);
    case EaseKind::InQuart: return InPow(t, 4);
    case EaseKind::OutQuart: return OutPow(t, 4);
    case EaseKind::InOutQuart: return InOutPow(t, 4);
    case EaseKind::InQuint: return InPow(t, 5);
    case EaseKind::OutQuint: return OutPow(t, 5);
    case EaseKind::InOutQuint: return InOutPow(t, 5);

    // The formula alone would start at 2^-10, about 0.001, and not at 0; the early return for t =
    // 0 hides that step.
    case EaseKind::InExpo: return std::pow(2.f, 10.f * t - 10.f);
    case EaseKind::OutExpo: return 1.f - std::pow(2.f, -10.f * t);
    case EaseKind::InOutExpo:
      return t < 0.5f ? std::pow(2.f, 20.f * t - 10.f) / 2.f : (2.f - std::pow(2.f, -20.f * t + 10.f)) / 2.f;

    case EaseKind::InCirc: return 1.f - std::sqrt(1.f - t * t);
    case EaseKind::OutCirc: return std::sqrt(1.f - (t - 1.f) * (t - 1.f));
    case EaseKind::InOutCirc:
      return t < 0.5f ? (1.f - std::sqrt(1.f - 4.f * t * t)) / 2.f
                      : (std::sqrt(1.f - (-2.f * t + 2.f) * (-2.f * t + 2.f)) + 1.f) / 2.f;

    // At t = 1 the sine's argument is -0.75 * 2 pi / 3 = -pi / 2, so the negated product arrives
    // at 1.
    case EaseKind::InElastic: return -std::pow(2.f, 10.f * t - 10.f) * std::sin((t * 10.f - 10.75f) * kElastic);
    case EaseKind::OutElastic: return std::pow(2.f, -10.f * t) * std::sin((t * 10.f - 0.75f) * kElastic) + 1.f;
    case EaseKind::InOutElastic:
      return t < 0.5f ? -(std::pow(2.f, 20.f * t - 10.f) * std::sin((20.f * t - 11.125f) * kElasticInOut)) / 2.f
                      : std::pow(2.f, -20.f * t + 10.f) * std::sin((20.f * t - 11.125f) * kElasticInOut) / 2.f + 1.f;

    case EaseKind::InBack: return (kBack + 1.f) * t * t * t - kBack * t * t;
    case EaseKind::OutBack: {
      const float u = t - 1.f;
      return 1.f + (kBack + 1.f) * u * u * u + kBack * u * u;
    }
    // The second half uses v from -1 to 0; at v = -1 it gives (-1 + 2) / 2 = 0.5, where the first
    // half ends.
    case EaseKind::InOutBack: {
      const float u = 2.f * t;
      if (t < 0.5f) return u * u * ((kBackInOut + 1.f) * u - kBackInOut) / 2.f;
      const float v = u - 2.f;
      return (v * v * ((kBackInOut + 1.f) * v + kBackInOut) + 2.f) / 2.f;
    }

    case EaseKind::InBounce: return 1.f - OutBounce(1.f - t);
    case EaseKind::OutBounce: return OutBounce(t);
    case EaseKind::InOutBounce:
      return t < 0.5f ? (1.f - OutBounce(1.f - 2.f * t)) / 2.f : (1.f + OutBounce(2.f * t - 1.f)) / 2.f;
  }
  // Reached only by a value that is no enumerator, for example one cast from an integer; it plays
  // as Linear.
  return t;
}

}  // namespace engine
