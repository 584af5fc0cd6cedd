/*
 * Checks the motion, rotation, remapping, rounding and vector conversion helpers against numbers
 * worked out by hand. Besides ordinary values it pins down the edges callers may meet: zero
 * divisors, coinciding points, empty ranges and exact halves. The tests share no state, and the
 * table-driven ones trace the current input so that a failure names its row.
 */
#include "utils/ExtraMathf.h"
#include "utils/FloatExt.h"
#include "utils/VectorExt.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace Plugins::VantoUtils;
using engine::Vec2;
using engine::Vec2i;
using engine::Vec3;
using engine::Vec3i;

namespace {

TEST(ExtraMathfTest, MotionFormulas) {
  // One set of numbers serves all three formulas: 10 units in 4 seconds is a speed of 2.5, and
  // each of the others recovers a missing value from the remaining two.
  EXPECT_FLOAT_EQ(ExtraMathf::GetSpeed(10.f, 4.f), 2.5f);
  EXPECT_FLOAT_EQ(ExtraMathf::GetDistance(2.5f, 4.f), 10.f);
  EXPECT_FLOAT_EQ(ExtraMathf::GetTime(10.f, 2.5f), 4.f);
  // No guards: a zero divisor gives what float division gives.
  EXPECT_TRUE(std::isinf(ExtraMathf::GetSpeed(1.f, 0.f)));
  // 0/0 is NaN rather than infinity, and NaN equals nothing, itself included, so it needs isnan
  // instead of an equality check.
  EXPECT_TRUE(std::isnan(ExtraMathf::GetTime(0.f, 0.f)));
}

TEST(ExtraMathfTest, DirectionIsUnitOrZero) {
  EXPECT_EQ(ExtraMathf::GetDirection(Vec3(1.f, 2.f, 3.f), Vec3(1.f, 2.f, 3.f)), Vec3(0.f));
  EXPECT_EQ(ExtraMathf::GetDirection(Vec3(0.f), Vec3(0.000005f, 0.f, 0.f)), Vec3(0.f)) << "below 0.00001 counts as none";
  // The offset is (3, 4, 0) with length 5, which gives (0.6, 0.8, 0). It also fixes the sign: the
  // direction runs from the first point to the second.
  const Vec3 d = ExtraMathf::GetDirection(Vec3(1.f, 1.f, 1.f), Vec3(4.f, 5.f, 1.f));
  EXPECT_NEAR(d.x, 0.6f, 1e-6f);
  EXPECT_NEAR(d.y, 0.8f, 1e-6f);
}

// A direction, not necessarily of unit length, and the turn about +y that leads to it from +z: +x
// lies at 90 degrees and -x at 270.
struct HeadingCase {
  Vec3 direction;
  float yawDegrees;
};

TEST(ExtraMathfTest, GetRotationTurnsAboutTheGivenAxisToTheHeading) {
  const HeadingCase cases[] = {
      {Vec3(0.f, 0.f, 1.f), 0.f},   {Vec3(1.f, 0.f, 0.f), 90.f},  {Vec3(0.f, 0.f, -1.f), 180.f},
      {Vec3(-1.f, 0.f, 0.f), 270.f}, {Vec3(1.f, 7.f, 1.f), 45.f},  // height does not matter
  };
  for (const HeadingCase& c : cases) {
    SCOPED_TRACE(c.yawDegrees);
    const engine::Quat q = ExtraMathf::GetRotation(c.direction, Vec3(0.f, 1.f, 0.f));
    // The angle between the rotations is compared, not their components, because q and -q have
    // different components but describe the same rotation.
    EXPECT_NEAR(engine::AngleBetween(q, engine::EulerToQuat(Vec3(0.f, c.yawDegrees, 0.f))), 0.f, 1e-3f);
    // Facing the direction: forward (+z) turns onto its horizontal part.
    const Vec3 flat = glm::normalize(Vec3(c.direction.x, 0.f, c.direction.z));
    // For (1, 7, 1) the flat direction is about (0.707, 0, 0.707). This check does not depend on
    // EulerToQuat, which supplies the expected value above.
    const Vec3 forward = q * engine::kVecForward;
    EXPECT_NEAR(glm::length(forward - flat), 0.f, 1e-5f);
  }
  // The axis scales the heading per Euler axis: about x instead.
  EXPECT_NEAR(engine::AngleBetween(ExtraMathf::GetRotation(Vec3(1.f, 0.f, 0.f), Vec3(1.f, 0.f, 0.f)),
                                   engine::EulerToQuat(Vec3(90.f, 0.f, 0.f))),
              0.f, 1e-3f);
  // From two points, which need not be a unit apart; equal points face +z.
  EXPECT_NEAR(engine::AngleBetween(ExtraMathf::GetRotation(Vec3(2.f, 0.f, 2.f), Vec3(7.f, 0.f, 2.f), Vec3(0.f, 1.f, 0.f)),
                                   engine::EulerToQuat(Vec3(0.f, 90.f, 0.f))),
              0.f, 1e-3f);
  EXPECT_NEAR(engine::AngleBetween(ExtraMathf::GetRotation(Vec3(2.f), Vec3(2.f), Vec3(0.f, 1.f, 0.f)), engine::QuatIdentity()),
              0.f, 1e-3f);
}

TEST(FloatExtTest, Remap) {
  // 5 lies halfway through 0..10, so it lands halfway through 100..200. Below, -5 lies at -0.5 and
  // gives 100 - 50 = 50.
  EXPECT_FLOAT_EQ(FloatExt::Remap(5.f, 0.f, 10.f, 100.f, 200.f), 150.f);
  EXPECT_FLOAT_EQ(FloatExt::Remap(-5.f, 0.f, 10.f, 100.f, 200.f), 50.f) << "not clamped";
  // (5 - 10) / (0 - 10) is 0.5: both signs flip and cancel.
  EXPECT_FLOAT_EQ(FloatExt::Remap(5.f, 10.f, 0.f, 0.f, 1.f), 0.5f) << "reversed ranges work";
  EXPECT_FLOAT_EQ(FloatExt::Remap01(5.f, 0.f, 10.f), 0.5f);
  EXPECT_FLOAT_EQ(FloatExt::Remap01(20.f, 0.f, 10.f), 2.f);
  // Equal bounds: infinite off the bound, undefined on it.
  EXPECT_TRUE(std::isinf(FloatExt::Remap01(6.f, 5.f, 5.f)));
  EXPECT_TRUE(std::isnan(FloatExt::Remap01(5.f, 5.f, 5.f)));
  // The position 1/0 is already infinite, and scaling it into 0..1 leaves it infinite.
  EXPECT_TRUE(std::isinf(FloatExt::Remap(6.f, 5.f, 5.f, 0.f, 1.f)));
}

struct RoundCase {
  float in;
  int out;
};

TEST(VectorExtTest, RoundToIntSendsHalvesToEven) {
  // The rows with halves tell this rule from its neighbours: rounding away from zero would turn
  // 2.5 into 3, and adding 0.5 and flooring would turn -1.5 into -1.
  const RoundCase cases[] = {{2.5f, 2}, {3.5f, 4}, {-0.5f, 0}, {-2.5f, -2}, {-1.5f, -2}, {0.49f, 0}, {2.51f, 3}, {-2.6f, -3}};
  for (const RoundCase& c : cases) {
    SCOPED_TRACE(c.in);
    // The second component is negated, so each row also checks the mirrored input: 2.5 must give 2
    // and -2.5 must give -2.
    EXPECT_EQ(VectorExt::RoundToInt(Vec2(c.in, -c.in)), Vec2i(c.out, -c.out));
    EXPECT_EQ(VectorExt::RoundToInt(Vec3(c.in, 0.f, c.in)), Vec3i(c.out, 0, c.out));
  }
  EXPECT_EQ(VectorExt::RoundToInt(Vec3(2.5f, 3.5f, -0.5f)), Vec3i(2, 4, 0));
}

TEST(VectorExtTest, Conversions) {
  // Going down to two components drops z and keeps x and y; going up fills z with 0 unless a value
  // is given. The components differ so that a swap would show.
  EXPECT_EQ(VectorExt::ToV2(Vec3(1.f, 2.f, 3.f)), Vec2(1.f, 2.f));
  EXPECT_EQ(VectorExt::ToV3(Vec2(1.f, 2.f)), Vec3(1.f, 2.f, 0.f));
  EXPECT_EQ(VectorExt::ToV3(Vec2(1.f, 2.f), 5.f), Vec3(1.f, 2.f, 5.f));
  EXPECT_EQ(VectorExt::ToV2(Vec2i(-3, 4)), Vec2(-3.f, 4.f));
  EXPECT_EQ(VectorExt::ToV3(Vec3i(-3, 4, 7)), Vec3(-3.f, 4.f, 7.f));
  EXPECT_EQ(VectorExt::ToV2Int(Vec3i(-3, 4, 7)), Vec2i(-3, 4));
  EXPECT_EQ(VectorExt::ToV3Int(Vec2i(-3, 4)), Vec3i(-3, 4, 0));
  EXPECT_EQ(VectorExt::ToV3Int(Vec2i(-3, 4), 9), Vec3i(-3, 4, 9));
}

}  // namespace
