/*
 * Checks the easing curves as pure functions: Evaluate() maps a time from 0 to 1 to a progress
 * value, and no state is kept between calls. One test compares the middle of each listed curve
 * with a known number, and another loops over the enum for the ends, the clamping and the names.
 * The Back curves are also sampled finely to measure how far they leave the 0 to 1 range.
 */
#include "engine/tween/Ease.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace engine;

namespace {

struct EaseCase {
  EaseKind ease;
  float half;  // value at t = 0.5
};

// These two bound the loop over all curves, which steps through the enum's integer values. The
// values between them must have no gaps, and a kind added after the last one is tested only once
// kLast is moved.
constexpr EaseKind kFirst = EaseKind::Linear;
constexpr EaseKind kLast = EaseKind::InOutBounce;

}  // namespace

TEST(EaseTest, HalfwayValuesOfTheUsualCurves) {
  // In and Out curves mirror each other, so their halves add up to 1: InQuad gives 0.5 * 0.5 =
  // 0.25 and OutQuad 0.75. By the same symmetry the InOut curves pass through 0.5.
  const EaseCase cases[] = {
      {EaseKind::Linear, 0.5f},          {EaseKind::InSine, 0.2928932f},    {EaseKind::OutSine, 0.7071068f},
      {EaseKind::InOutSine, 0.5f},       {EaseKind::InQuad, 0.25f},         {EaseKind::OutQuad, 0.75f},
      {EaseKind::InOutQuad, 0.5f},       {EaseKind::InCubic, 0.125f},       {EaseKind::OutCubic, 0.875f},
      {EaseKind::InQuart, 0.0625f},      {EaseKind::OutQuart, 0.9375f},     {EaseKind::InQuint, 0.03125f},
      {EaseKind::OutQuint, 0.96875f},    {EaseKind::InExpo, 0.03125f},      {EaseKind::OutExpo, 0.96875f},
      {EaseKind::InOutExpo, 0.5f},       {EaseKind::InCirc, 0.1339746f},    {EaseKind::OutCirc, 0.8660254f},
      {EaseKind::InOutCirc, 0.5f},       {EaseKind::InBack, -0.0876975f},   {EaseKind::OutBack, 1.0876975f},
      {EaseKind::InOutBack, 0.5f},       {EaseKind::InElastic, -0.015625f}, {EaseKind::OutElastic, 1.015625f},
      {EaseKind::InOutElastic, 0.5f},    {EaseKind::InBounce, 0.234375f},   {EaseKind::OutBounce, 0.765625f},
      {EaseKind::InOutBounce, 0.5f},     {EaseKind::InOutQuint, 0.5f},      {EaseKind::InOutQuart, 0.5f},
      {EaseKind::InOutCubic, 0.5f},
  };
  for (const auto& c : cases) EXPECT_NEAR(Evaluate(c.ease, 0.5f), c.half, 1e-5f) << EaseName(c.ease);
}

TEST(EaseTest, EveryCurveStartsAtZeroEndsAtOneAndHasItsName) {
  for (int i = static_cast<int>(kFirst); i <= static_cast<int>(kLast); ++i) {
    const auto ease = static_cast<EaseKind>(i);
    // Compared exactly, so that an eased value lands on its target without a rounding error.
    EXPECT_EQ(Evaluate(ease, 0.f), 0.f) << EaseName(ease);
    EXPECT_EQ(Evaluate(ease, 1.f), 1.f) << EaseName(ease);
    // Out of range input is held at the ends rather than extrapolated.
    EXPECT_EQ(Evaluate(ease, -0.5f), 0.f) << EaseName(ease);
    EXPECT_EQ(Evaluate(ease, 1.5f), 1.f) << EaseName(ease);
    // Close to the ends the curve is close to its end value (no jump at 0 or 1).
    EXPECT_NEAR(Evaluate(ease, 1e-6f), 0.f, 2e-3f) << EaseName(ease);
    // The tolerance has to cover the steepest ends: OutCirc at 1e-6 is already about sqrt(2e-6) =
    // 0.0014, and its mirror InCirc is as far from 1 here.
    EXPECT_NEAR(Evaluate(ease, 1.f - 1e-6f), 1.f, 2e-3f) << EaseName(ease);
    EXPECT_EQ(EaseFromName(EaseName(ease)), ease);
  }
  EXPECT_EQ(EaseFromName("OutBack"), EaseKind::OutBack);
  // Names are case-sensitive, and an unknown one gives no value rather than a default curve.
  EXPECT_EQ(EaseFromName("outback"), std::nullopt);
  EXPECT_EQ(EaseFromName(""), std::nullopt);
}

TEST(EaseTest, OutBackOvershootsByTheUsualTenPercent) {
  float peak = 0.f;
  for (int i = 0; i <= 1000; ++i) peak = std::max(peak, Evaluate(EaseKind::OutBack, static_cast<float>(i) / 1000.f));
  // The 1.70158 overshoot constant is the one that gives a 10 % overshoot.
  EXPECT_NEAR(peak, 1.1f, 1e-3f);
  float dip = 0.f;
  // InBack is OutBack mirrored, so it dips as far below 0 as the other rises above 1. Its lowest
  // point is near t = 0.42, and steps of 0.001 come close enough for the tolerance.
  for (int i = 0; i <= 1000; ++i) dip = std::min(dip, Evaluate(EaseKind::InBack, static_cast<float>(i) / 1000.f));
  EXPECT_NEAR(dip, -0.1f, 1e-3f);
}

TEST(EaseTest, DefaultEaseIsOutQuad) { EXPECT_EQ(kDefaultEase, EaseKind::OutQuad); }
