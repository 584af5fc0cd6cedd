// The composite formats the player reads: pop-up amounts, the money total and level labels.
#include "game/base/NumberFormat.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace {

using Plugins::Code::UI::NumberFormat;

// Halves go away from zero: 0.125 gives 0.13 and -2.345 gives -2.35. 0.005f is stored slightly
// below 0.005 and still shows 0.01, so rounding the exact binary value would fail here. A negative
// amount that rounds to zero loses its sign.
TEST(NumberFormat, AmountShowsAtMostTwoDecimalsWithoutTrailingZeros) {
  const struct {
    float value;
    const char* text;
  } cases[] = {
      {12.f, "12$"},      {12.5f, "12.5$"},   {0.35f, "0.35$"},  {2.5f, "2.5$"},   {0.004f, "0$"},
      {0.005f, "0.01$"},  {0.125f, "0.13$"},  {1.999f, "2$"},    {99.995f, "100$"}, {-3.f, "-3$"},
      {-0.004f, "0$"},    {-2.345f, "-2.35$"}, {1234567.f, "1234567$"}, {0.1f, "0.1$"}, {10.20f, "10.2$"},
  };
  for (const auto& c : cases) EXPECT_EQ(NumberFormat::Amount(c.value), c.text) << c.value;
}

// Unlike Amount, a tie goes to the even whole number: 2.5 gives 2 but 3.5 gives 4. The 3e9 case is
// beyond a 32-bit int, so the total can't pass through one.
TEST(NumberFormat, TotalRoundsHalvesToTheEvenNeighbour) {
  const struct {
    float value;
    const char* text;
  } cases[] = {{2.5f, "2$"}, {3.5f, "4$"}, {4.5f, "4$"}, {102.5f, "102$"}, {0.f, "0$"},       {-0.4f, "0$"},
               {-2.5f, "-2$"}, {7.49f, "7$"}, {7.51f, "8$"}, {3e9f, "3000000000$"}};
  for (const auto& c : cases) EXPECT_EQ(NumberFormat::Total(c.value), c.text) << c.value;
}

TEST(NumberFormat, LevelLabelShowsTheZeroBasedLevelPlusOne) {
  EXPECT_EQ(NumberFormat::Level(0), "Lv.1");
  EXPECT_EQ(NumberFormat::Level(3), "Lv.4");
  EXPECT_EQ(NumberFormat::Level(7), "Lv.8");
}

TEST(NumberFormat, CompositeStringsKeepTheirTextAroundThePlaceholder) {
  EXPECT_EQ(NumberFormat::Format("{0}$", 12), "12$");
  EXPECT_EQ(NumberFormat::Format("Lv.{0}", 5), "Lv.5");
  EXPECT_EQ(NumberFormat::Format("+{0:0.#}% money", 25.0), "+25% money");
  EXPECT_EQ(NumberFormat::Format("{0:0.00}", 1.5), "1.50");
  EXPECT_EQ(NumberFormat::Format("{0:000}", 7), "007");
  // Doubled braces stand for literal ones, so the outer pairs print as { and } around the value 3.
  EXPECT_EQ(NumberFormat::Format("{{{0}}}", 3), "{3}");
  EXPECT_EQ(NumberFormat::Format("no placeholder", 3), "no placeholder");
  // A double prints in its short form, not with the long binary tail of 0.1.
  EXPECT_EQ(NumberFormat::Format("{0}", 0.1), "0.1");
}

// These values have no digits to round, so they appear by name, with the text around the
// placeholder kept.
TEST(NumberFormat, NonFiniteValuesHaveNames) {
  EXPECT_EQ(NumberFormat::Amount(std::numeric_limits<float>::quiet_NaN()), "NaN$");
  EXPECT_EQ(NumberFormat::Amount(std::numeric_limits<float>::infinity()), "Infinity$");
  EXPECT_EQ(NumberFormat::Amount(-std::numeric_limits<float>::infinity()), "-Infinity$");
}

}  // namespace
