// The formats the player reads: abbreviated amounts, composite texts and level labels.
#include "game/base/NumberFormat.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace {

using Plugins::Code::UI::NumberFormat;

struct ShortCase {
  double value;
  const char* text;
};

// Every shown amount goes through Short: the boundaries of each group, rounding that carries
// into the next group, the smallest amounts, signs, and the letter suffixes past T.
TEST(NumberFormat, ShortKeepsThreeSignificantDigitsAndNamesEachThousand) {
  // Rounding comes before the choice of group: 999.4 stays "999", but 999.5 rounds to 1000 and
  // becomes "1.00K". Below a thousand trailing zeros are dropped ("2.5", "12"); with a suffix they
  // stay ("10.0K"). Halves round away from zero (0.125 to "0.13", -2.345 to "-2.35"), and an
  // amount that rounds to zero loses its sign.
  const ShortCase cases[] = {
      {0.0, "0"},           {-0.0, "0"},          {0.004, "0"},          {-0.004, "0"},
      {0.005, "0.01"},      {0.125, "0.13"},      {0.35, "0.35"},        {0.1, "0.1"},
      {1.999, "2"},         {2.5, "2.5"},         {12.0, "12"},          {12.34, "12.3"},
      {99.95, "100"},       {123.4, "123"},       {999.0, "999"},        {999.4, "999"},
      {999.5, "1.00K"},     {999.999, "1.00K"},   {1000.0, "1.00K"},     {1234.0, "1.23K"},
      {1235.0, "1.24K"},    {9995.0, "10.0K"},    {45600.0, "45.6K"},    {99950.0, "100K"},
      {999499.0, "999K"},   {999500.0, "1.00M"},  {999999.0, "1.00M"},   {45.6e6, "45.6M"},
      {7.89e9, "7.89B"},    {999.5e9, "1.00T"},   {1.23e12, "1.23T"},    {999.9e12, "1.00aa"},
      {1e15, "1.00aa"},     {4.56e16, "45.6aa"},  {1e18, "1.00ab"},      {1e90, "1.00az"},
      {1e93, "1.00ba"},     {1.7e308, "170dt"},
      {-3.0, "-3"},         {-2.345, "-2.35"},    {-1234.0, "-1.23K"},   {-999.999, "-1.00K"},
  };
  for (const auto& c : cases) EXPECT_EQ(NumberFormat::Short(c.value), c.text) << c.value;
}

TEST(NumberFormat, ShortMoneyAndComposedAmountsUseTheSameAbbreviation) {
  EXPECT_EQ(NumberFormat::ShortMoney(0.35), "0.35$");
  EXPECT_EQ(NumberFormat::ShortMoney(1234567.0), "1.23M$");
  EXPECT_EQ(NumberFormat::Format("+{0:short}$", 7.89e9), "+7.89B$");
  EXPECT_EQ(NumberFormat::Format("-{0:short}$", 20), "-20$");
  // The argument counts thousands: 4 is 10^12. Letter pairs start at 5, 26 to each first letter,
  // so 5 to 30 run from "aa" to "az" and 31 is "ba". In the table above, 1.7e308 is 170 times
  // 10^306, group 102; 102 - 5 = 97 = 3 * 26 + 19, which gives "dt".
  EXPECT_EQ(NumberFormat::ShortSuffix(4), "T");
  EXPECT_EQ(NumberFormat::ShortSuffix(5), "aa");
  EXPECT_EQ(NumberFormat::ShortSuffix(31), "ba");
}

TEST(NumberFormat, DurationShowsTheTwoLargestUnitsRoundedDown) {
  // 11520 s is 3 h and 720 s, so "3h 12m". The smaller unit is shown even at zero ("1h 0m"), but
  // under an hour there is just one unit, so 3599 s gives "59m". Negative spans read as "0s".
  const struct {
    int64_t seconds;
    const char* text;
  } cases[] = {{-5, "0s"}, {0, "0s"}, {59, "59s"}, {60, "1m"}, {3599, "59m"}, {3600, "1h 0m"},
               {11520, "3h 12m"}, {86399, "23h 59m"}, {86400, "1d 0h"}, {187200, "2d 4h"}};
  for (const auto& c : cases) EXPECT_EQ(NumberFormat::Duration(c.seconds), c.text) << c.seconds;
}

TEST(NumberFormat, LevelLabelShowsTheZeroBasedLevelPlusOne) {
  EXPECT_EQ(NumberFormat::Level(0), "Lv.1");
  EXPECT_EQ(NumberFormat::Level(3), "Lv.4");
  EXPECT_EQ(NumberFormat::Level(7), "Lv.8");
}

TEST(NumberFormat, CompositeStringsKeepTheirTextAroundThePlaceholder) {
  EXPECT_EQ(NumberFormat::Format("{0}$", 12), "12$");
  EXPECT_EQ(NumberFormat::Format("Lv.{0}", 5), "Lv.5");
  // `#` drops a zero decimal where `0` keeps it, so 25.0 prints as "25" here and 1.5 as "1.50"
  // below.
  EXPECT_EQ(NumberFormat::Format("+{0:0.#}% money", 25.0), "+25% money");
  EXPECT_EQ(NumberFormat::Format("{0:0.00}", 1.5), "1.50");
  EXPECT_EQ(NumberFormat::Format("{0:000}", 7), "007");
  // Doubled braces stand for literal ones, which leaves the inner `{0}` as the placeholder.
  EXPECT_EQ(NumberFormat::Format("{{{0}}}", 3), "{3}");
  EXPECT_EQ(NumberFormat::Format("no placeholder", 3), "no placeholder");
  EXPECT_EQ(NumberFormat::Format("{0}", 0.1), "0.1");
}

TEST(NumberFormat, NonFiniteValuesHaveNames) {
  // Values without a thousands group skip the abbreviation but still get the dollar sign, and
  // negative infinity keeps its minus.
  EXPECT_EQ(NumberFormat::ShortMoney(std::numeric_limits<double>::quiet_NaN()), "NaN$");
  EXPECT_EQ(NumberFormat::ShortMoney(std::numeric_limits<double>::infinity()), "Infinity$");
  EXPECT_EQ(NumberFormat::ShortMoney(-std::numeric_limits<double>::infinity()), "-Infinity$");
}

}  // namespace
