#include "app/BonusValuer.h"

#include "engine/core/Scene.h"
#include "game/car/Player.h"
#include "game/player/PlayerDataHolder.h"
#include "game/weapons/Weapon.h"

#include <algorithm>
#include <array>
#include <utility>

namespace app {
namespace {

// A gap this long is a break between fights (or the bonus choice), not the weapon's rhythm.
constexpr double kLongestGap = 5.0;
// Weight of each new gap in the mean gap, and of each second in the money rate.
constexpr double kGapWeight = 0.05;
constexpr double kMoneySeconds = 60.0;
// Gaps to see before the measured rhythm is trusted over the pause-only estimate.
constexpr int kGapsToTrust = 8;

}  // namespace

BonusValuer::BonusValuer(scenes::GameSceneProbe& probe) : probe_(probe) {}

BonusValuer::~BonusValuer() {
  Follow(nullptr);
  if (listeningToMoney_)
    if (auto* holder = probe_.Holder()) holder->OnMoneyChanged.Remove(moneyListener_);
}

void BonusValuer::Update() {
  if (!listeningToMoney_)
    if (auto* holder = probe_.Holder(); holder && holder->IsLoaded()) {
      lastMoney_ = holder->PlayerData().Money;
      moneyListener_ = holder->OnMoneyChanged.Add([this](double money) { MoneyChanged(money); });
      listeningToMoney_ = true;
    }
  auto* player = probe_.Player();
  Follow(player ? player->CurrentWeapon() : nullptr);

  const double dt = probe_.Scene().Time().DeltaTime();
  if (dt > 0.0) {
    const double weight = std::min(1.0, dt / kMoneySeconds);
    moneyPerSecond_ += (earned_ / dt - moneyPerSecond_) * weight;
  }
  earned_ = 0.0;
}

void BonusValuer::MoneyChanged(double money) {
  // Rises are earnings; drops are purchases.
  if (money > lastMoney_) earned_ += money - lastMoney_;
  lastMoney_ = money;
}

void BonusValuer::Follow(Plugins::Code::User::Weapons::Weapon* weapon) {
  if (weapon_.Get() == weapon && (weapon || weapon_.IsEmpty())) return;
  if (auto* old = weapon_.Get()) old->OnShot.Remove(shotListener_);
  weapon_ = weapon;
  // Another weapon, another rhythm.
  lastShot_ = -1.0;
  gaps_ = 0;
  if (weapon) shotListener_ = weapon->OnShot.Add([this](Plugins::Code::User::Weapons::Weapon&) { Shot(); });
}

void BonusValuer::Shot() {
  const double now = probe_.Scene().Time().TimeSinceStart();
  if (lastShot_ >= 0.0) {
    const double gap = now - lastShot_;
    if (gap > 0.0 && gap < kLongestGap) {
      shortestGap_ = gaps_ == 0 ? gap : std::min(shortestGap_, gap);
      meanGap_ = gaps_ == 0 ? gap : meanGap_ + (gap - meanGap_) * kGapWeight;
      ++gaps_;
    }
  }
  lastShot_ = now;
}

double BonusValuer::FireRateGain(double multiplier, double step) const {
  if (multiplier <= 0.0 || step <= 0.0) return 0.0;
  const double shrink = multiplier / (multiplier + step);
  // Before the rhythm is known: as if the pause were all of it, the most the step can give.
  if (gaps_ < kGapsToTrust || meanGap_ <= 0.0) return 1.0 / shrink - 1.0;
  const double inBurst = shortestGap_;
  const double pause = std::max(0.0, meanGap_ - inBurst);
  const double after = inBurst + pause * shrink;
  return after > 0.0 ? meanGap_ / after - 1.0 : 0.0;
}

double BonusValuer::Offer::Step(scenes::BonusKind kind) const {
  for (size_t i = 0; i < steps.size(); ++i)
    if (Plugins::Code::User::Upgrades::kBonusKinds[i].kind == kind) return steps[i];
  return 0.0;
}

double BonusValuer::Value(scenes::BonusKind kind, const Offer& offer) const {
  if (!offer.record) return 0.0;
  const double money = moneyPerSecond_ * kHorizon;
  switch (kind) {
    case scenes::BonusKind::Detail:
      return offer.partUseful ? static_cast<double>(offer.record->CurrentDetailPrice) : 0.0;
    case scenes::BonusKind::Income: {
      const double income = offer.record->IncomeMultiplier;
      return income > 0.0 ? offer.Step(kind) / income * money : 0.0;
    }
    case scenes::BonusKind::FireRate:
      // Faster fire brings kills and hits sooner, so all of the money comes in sooner with it.
      return FireRateGain(offer.record->FireRateMultiplier, offer.Step(kind)) * money;
  }
  return 0.0;
}

scenes::BonusKind BonusValuer::Best(const Offer& offer) const {
  // Ties (nothing measured yet) go to the later kind: a lasting multiplier before a part.
  scenes::BonusKind best = Plugins::Code::User::Upgrades::kBonusKinds.front().kind;
  double bestValue = -1.0;
  for (const auto& entry : Plugins::Code::User::Upgrades::kBonusKinds)
    if (const double value = Value(entry.kind, offer); value >= bestValue) {
      best = entry.kind;
      bestValue = value;
    }
  return best;
}

}  // namespace app
