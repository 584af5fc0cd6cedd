/*
 * Turns time away into money and keeps the income rate that prices it. Payments add up in
 * _sampleEarned, Sample folds them into the player record's rate, and Settle reads that rate back
 * through IncomeRate. The first frame settles before it samples, so the absence is priced before
 * this frame's sample can change the rate.
 */
#include "game/weapons/WelcomeBack.h"

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/di/InjectionContainer.h"
#include "game/base/NumberFormat.h"
#include "game/car/Player.h"
#include "game/enemies/Enemy.h"
#include "game/player/PlayerDataHolder.h"
#include "game/player/WallClock.h"
#include "game/player/WelcomeBackConfig.h"
#include "game/weapons/Weapon.h"
#include "game/weapons/WeaponConfig.h"
#include "game/weapons/WeaponIncome.h"

#include <algorithm>
#include <cmath>

namespace Plugins::Code::User::Weapons {

void WelcomeBack::Inject(engine::InjectionContainer& c) {
  playerDataHolder = c.Resolve<PlayerDataHolder>();
  player = c.Resolve<Player>();
}

void WelcomeBack::OnStart() {
  if (PlayerDataHolder* holder = playerDataHolder.Get()) holder->OnMoneyEarned.Add(this, &WelcomeBack::Earned);
}

void WelcomeBack::OnUpdate(float deltaTime) {
  if (!_settledOnce) Settle();
  Sample(deltaTime);
}

void WelcomeBack::Earned(double amount) {
  // A NaN or infinite amount would stay in the sum and spoil the rate, so it is left out, as are
  // zero and negative ones.
  if (std::isfinite(amount) && amount > 0.0) _sampleEarned += amount;
}

// Every kSampleSeconds of play the rate moves toward what the sample paid, by the share of the
// averaged minutes the sample is (an exponential average: old play fades, nothing is stored but
// the rate). The record is saved with the next payment.
void WelcomeBack::Sample(float deltaTime) {
  if (deltaTime > 0.f) _sampleSeconds += deltaTime;
  // Without a holder or config the sums keep growing, and the next sample taken covers the whole
  // stretch.
  if (_sampleSeconds < kSampleSeconds || !playerDataHolder || !config) return;
  double& rate = playerDataHolder->PlayerData().IncomePerSecond;
  const double sample = _sampleEarned / _sampleSeconds;
  const double weight = std::min(1.0, _sampleSeconds / (60.0 * static_cast<double>(config->AverageMinutes())));
  // With AverageMinutes at 5, a 10 s sample weighs 10 / 300: a rate of 30 and a sample of 60 give
  // 31. A rate that is zero, negative or not finite is replaced by the sample outright.
  rate = rate > 0.0 && std::isfinite(rate) ? rate + (sample - rate) * weight : sample;
  _sampleEarned = 0.0;
  _sampleSeconds = 0.0;
}

double WelcomeBack::IncomeRate() {
  if (playerDataHolder) {
    const double measured = playerDataHolder->PlayerData().IncomePerSecond;
    if (measured > 0.0 && std::isfinite(measured)) return measured;
  }
  const Player* p = player.Get();
  const Weapon* weapon = p ? p->CurrentWeapon() : nullptr;
  if (!weapon || !weapon->weaponConfig || !playerDataHolder) return 0.0;
  float enemyHp = 0.f;
  int bonus = 0;
  // The first live enemy found sets the kill reward; with none, both numbers stay 0 and only hits
  // count.
  for (const Enemies::Enemy* enemy : GetScene().FindComponents<Enemies::Enemy>())
    if (enemy->IsAlive) {
      enemyHp = enemy->StartHp();
      bonus = enemy->deathMoneyBonus;
      break;
    }
  const PlayerData& data = playerDataHolder->PlayerData();
  return WeaponIncome::MoneyPerSecond(*weapon->weaponConfig, data.FireRateMultiplier, data.IncomeMultiplier, enemyHp, bonus);
}

void WelcomeBack::Settle() {
  // Set before the checks, so a missing holder, clock or config is not retried every frame.
  _settledOnce = true;
  PlayerDataHolder* holder = playerDataHolder.Get();
  if (!holder || !clock || !config) return;
  holder->KeepSaveTimeBy(clock);
  const std::optional<int64_t> now = clock->NowUnixSeconds();
  if (!now) return;  // a stopped clock: no time away, and no time written
  // The old save time must be read before SettleTimeAway writes the new one.
  const int64_t lastSave = holder->PlayerData().LastSaveTime;
  const AwayCredit credit = AwayEarnings::For(lastSave, *now, IncomeRate(), *config);
  if (lastSave > *now)
    engine::Log::Info("welcome back: the clock is " + std::to_string(lastSave - *now) +
                      " s behind the last save; no time away is counted");
  holder->SettleTimeAway(credit.amount);
  if (!credit.Earned()) return;
  _total += credit.amount;
  _last = credit;
  engine::Log::Info("welcome back: away " + UI::NumberFormat::Duration(credit.secondsAway) + ", " +
                    std::to_string(credit.secondsCounted) + " s counted, " + UI::NumberFormat::ShortMoney(credit.amount) +
                    " credited");
  OnCredited.Raise(credit);
}

}  // namespace Plugins::Code::User::Weapons
