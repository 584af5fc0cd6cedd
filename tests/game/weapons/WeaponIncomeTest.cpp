// The income rate time away is paid at: a weapon's hits and its share of the kill reward.
#include "game/weapons/WeaponIncome.h"

#include "game/weapons/WeaponConfig.h"

#include <gtest/gtest.h>

namespace Plugins::Code::User::Weapons {
namespace {

TEST(WeaponIncome, HitsAndKillsPerSecondFollowTheBurstTimingAndTheMultipliers) {
  // A burst every 0.5 s of pause plus 2 x 0.25 s of bullets: 2 hits a second, 10 damage each.
  const WeaponConfig weapon(WeaponConfig::Values{.level = 0, .burstRate = 2.f, .fireRate = 0.25f,
                                                 .bulletInBurstCount = 2, .damage = 10, .moneyPerHit = 0.5f});
  EXPECT_DOUBLE_EQ(WeaponIncome::MoneyPerSecond(weapon, 1.f, 1.f, 0.f, 0), 1.0);         // hits alone
  EXPECT_DOUBLE_EQ(WeaponIncome::MoneyPerSecond(weapon, 1.f, 2.f, 0.f, 0), 2.0);         // income x2
  // 20 damage a second on 100 hit points: a kill every 5 s paying 0.5 x 10.
  EXPECT_DOUBLE_EQ(WeaponIncome::MoneyPerSecond(weapon, 1.f, 1.f, 100.f, 10), 1.0 + 1.0);
  // Twice the fire rate halves the pause: 2 bullets per 0.75 s.
  EXPECT_DOUBLE_EQ(WeaponIncome::MoneyPerSecond(weapon, 2.f, 1.f, 0.f, 0), 2.0 / 0.75 * 0.5);
  EXPECT_EQ(WeaponIncome::MoneyPerSecond(weapon, 0.f, 1.f, 100.f, 10), 0.0) << "a weapon that never fires earns nothing";
}

}  // namespace
}  // namespace Plugins::Code::User::Weapons
