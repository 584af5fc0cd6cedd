#include "game/weapons/WeaponIncome.h"

#include "game/weapons/WeaponConfig.h"

#include <cmath>

namespace Plugins::Code::User::Weapons {

double WeaponIncome::MoneyPerSecond(const WeaponConfig& weapon, float fireRateMultiplier, float incomeMultiplier,
                                    float enemyHp, int deathMoneyBonus) {
  if (!(weapon.BurstRate() > 0.f) || !(fireRateMultiplier > 0.f) || weapon.BulletInBurstCount() <= 0) return 0.0;
  // One burst: the pause (which the fire-rate multiplier shortens), then a delay before each
  // bullet, as the weapon fires them.
  const double bullets = weapon.BulletInBurstCount();
  const double burstSeconds = 1.0 / weapon.BurstRate() / fireRateMultiplier + bullets * weapon.FireRate();
  const double hitsPerSecond = bullets / burstSeconds;
  const double perHit = static_cast<double>(weapon.MoneyPerHit()) * incomeMultiplier;
  double rate = hitsPerSecond * perHit;
  if (enemyHp > 0.f && deathMoneyBonus > 0) {
    const double killsPerSecond = hitsPerSecond * weapon.Damage() / enemyHp;
    rate += killsPerSecond * perHit * deathMoneyBonus;
  }
  return std::isfinite(rate) && rate > 0.0 ? rate : 0.0;
}

}  // namespace Plugins::Code::User::Weapons
