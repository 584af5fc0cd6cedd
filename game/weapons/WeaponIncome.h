// The money per second a weapon earns on one enemy while nobody taps: its hits, paid as the
// bullets pay them, and its share of the kill reward (the enemy's hit points over the weapon's
// damage per second say how often it kills). The time the next enemy takes to drive in is not
// counted: the welcome-back share accounts for it.
#pragma once

namespace Plugins::Code::User::Weapons {

class WeaponConfig;

struct WeaponIncome {
  // `enemyHp` is the enemy's starting hit points and `deathMoneyBonus` its kill reward factor
  // (0 for both when no enemy is known: the hits alone are counted).
  static double MoneyPerSecond(const WeaponConfig& weapon, float fireRateMultiplier, float incomeMultiplier,
                               float enemyHp, int deathMoneyBonus);
};

}  // namespace Plugins::Code::User::Weapons
