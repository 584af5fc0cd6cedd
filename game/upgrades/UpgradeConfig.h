// Bonus steps of the wave choice, how often it comes, and the shake of an upgraded weapon or car.
// An authored, read-only configuration record (assets/config/UpgradeConfig.json).
#pragma once

#include "engine/tween/Ease.h"
#include "persistent_storage/Members.h"

#include <cstdint>
#include <string_view>

namespace Plugins::Code::User::Upgrades {

class UpgradeConfig {
 public:
  static constexpr std::string_view kRecordName = "UpgradeConfig";

  // The authored values, named as in the asset; initialisers are the values before authoring.
  struct Values {
    float additionalEnemyDeadBonusMultiplier = 0.f;          // added to IncomeMultiplier by the kill-reward bonus
    float additionalFireRate = 0.f;                          // added to FireRateMultiplier by the fire-rate bonus
    float shakeForce = 0.5f;                                 // strength of the upgrade shake, the same on all three axes
    float shakeTime = 0.25f;                                 // duration of the upgrade shake, seconds
    int32_t shakeVibrato = 1;                                // vibrato of the upgrade shake
    engine::EaseKind shakeEase = engine::EaseKind::OutBack;  // easing of the upgrade shake
    // The choice comes after the first kill and then after every this many kills; between
    // them the next enemy drives in at once. 1 offers it after every kill.
    int32_t bonusEveryKills = 1;

    // Bonuses may only add: a negative step would take the multipliers to 0.
    static constexpr auto Members() {
      using PersistentStorage::Member;
      return PersistentStorage::MemberList(Member("additionalEnemyDeadBonusMultiplier", &Values::additionalEnemyDeadBonusMultiplier).Within(0, 1000),
                                           Member("additionalFireRate", &Values::additionalFireRate).Within(0, 1000),
                                           Member("shakeForce", &Values::shakeForce).Within(0, 100),
                                           Member("shakeTime", &Values::shakeTime).Within(0, 60),
                                           Member("shakeVibrato", &Values::shakeVibrato).Within(0, 1000),
                                           Member("shakeEase", &Values::shakeEase),
                                           Member("bonusEveryKills", &Values::bonusEveryKills).Within(1, 1000));
    }
    friend bool operator==(const Values&, const Values&) = default;
  };

  UpgradeConfig() = default;
  explicit UpgradeConfig(const Values& authored) : values(authored) {}

  float AdditionalEnemyDeadBonusMultiplier() const { return values.additionalEnemyDeadBonusMultiplier; }
  float AdditionalFireRate() const { return values.additionalFireRate; }
  float ShakeForce() const { return values.shakeForce; }
  float ShakeTime() const { return values.shakeTime; }
  int32_t ShakeVibrato() const { return values.shakeVibrato; }
  engine::EaseKind ShakeEase() const { return values.shakeEase; }
  int32_t BonusEveryKills() const { return values.bonusEveryKills; }

  const Values& GetValues() const { return values; }

 private:
  Values values;
};

}  // namespace Plugins::Code::User::Upgrades
