// What time away earns: the rule alone, at the edges the clock can put it on.
#include "game/player/AwayEarnings.h"

#include <gtest/gtest.h>

#include <limits>

namespace Plugins::Code::User {
namespace {

TEST(AwayEarnings, PaysTheShareOfTheRateForTheTimeAwayUpToTheCap) {
  // The amount is rate times share times seconds counted: an hour at 4.0 gives 4 * 0.5 * 3600 =
  // 7200. The cap of 2 hours is 7200 seconds, so a month away pays 4 * 0.5 * 7200 = 14400.
  const SO::WelcomeBackConfig config(SO::WelcomeBackConfig::Values{.share = 0.5f, .maxHours = 2.f, .minAwaySeconds = 120.f});
  constexpr int64_t kSaved = 1'800'000'000;
  const struct {
    const char* what;
    int64_t lastSave, now;
    double rate;
    int64_t counted;
    double amount;
  } cases[] = {
      {"an hour away", kSaved, kSaved + 3600, 4.0, 3600, 7200.0},
      {"just the minimum", kSaved, kSaved + 120, 4.0, 120, 240.0},
      {"under the minimum", kSaved, kSaved + 119, 4.0, 0, 0.0},
      {"a month ahead: capped", kSaved, kSaved + 30 * 86400, 4.0, 7200, 14400.0},
      {"the clock set back", kSaved, kSaved - 86400, 4.0, 0, 0.0},
      {"the same second", kSaved, kSaved, 4.0, 0, 0.0},
      {"never saved with a time", 0, kSaved, 4.0, 0, 0.0},
      {"no income", kSaved, kSaved + 3600, 0.0, 3600, 0.0},
      {"an income that is no number", kSaved, kSaved + 3600, std::numeric_limits<double>::quiet_NaN(), 3600, 0.0},
      {"a late game's rate", kSaved, kSaved + 3600, 1e12, 3600, 1.8e15},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const AwayCredit credit = AwayEarnings::For(c.lastSave, c.now, c.rate, config);
    EXPECT_EQ(credit.secondsCounted, c.counted);
    // Earned() follows the seconds counted, not the amount: a rate of zero or NaN still counts
    // 3600 seconds, with an amount of 0.
    EXPECT_EQ(credit.Earned(), c.counted > 0);
    EXPECT_DOUBLE_EQ(credit.amount, c.amount);
    // The time away is reported uncapped: the month gives 2592000 seconds against 7200 counted.
    // When nothing counts it is 0, even if 119 seconds passed.
    EXPECT_EQ(credit.secondsAway, c.counted > 0 ? c.now - c.lastSave : 0);
  }
}

}  // namespace
}  // namespace Plugins::Code::User
