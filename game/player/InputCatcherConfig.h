// Tuning of the tap input: how taps raise the speed bonus and how it drains back.
// An authored, read-only configuration record (assets/config/InputCatcherConfig.json).
#pragma once

#include "persistent_storage/Members.h"

#include <cstdint>
#include <string_view>

namespace Plugins::Code::User::SO {

class InputCatcherConfig {
 public:
  static constexpr std::string_view kRecordName = "InputCatcherConfig";

  // The authored values, named as in the asset; initialisers are the values before authoring.
  struct Values {
    float bonusDropSpeed = 0.f;               // bonus lost per frame while draining (per frame, not per second)
    float tapBonusIncrease = 0.f;             // bonus gained per tap
    float maxBonus = 0.f;                     // ceiling of the bonus; authored at 1 or above
    float notTapTimeToEnemyOvertake = 0.f;    // seconds without a tap between two raisings of OnNoTap
    float delayBetweenTapsToDropBonus = 0.f;  // seconds after the last tap before the bonus drains

    // The bonus lives in [1, maxBonus] and divides the weapon's pause.
    static constexpr auto Members() {
      using PersistentStorage::Member;
      return PersistentStorage::MemberList(Member("bonusDropSpeed", &Values::bonusDropSpeed).Within(0, 100),
                                           Member("tapBonusIncrease", &Values::tapBonusIncrease).Within(0, 100),
                                           Member("maxBonus", &Values::maxBonus).Within(1, 100),
                                           Member("notTapTimeToEnemyOvertake", &Values::notTapTimeToEnemyOvertake).Within(0.1, 3600),
                                           Member("delayBetweenTapsToDropBonus", &Values::delayBetweenTapsToDropBonus).Within(0, 3600));
    }
    friend bool operator==(const Values&, const Values&) = default;
  };

  InputCatcherConfig() = default;
  explicit InputCatcherConfig(const Values& authored) : values(authored) {}

  float BonusDropSpeed() const { return values.bonusDropSpeed; }
  float TapBonusIncrease() const { return values.tapBonusIncrease; }
  float MAXBonus() const { return values.maxBonus; }
  float NotTapTimeToEnemyOvertake() const { return values.notTapTimeToEnemyOvertake; }
  float DelayBetweenTapsToDropBonus() const { return values.delayBetweenTapsToDropBonus; }

  const Values& GetValues() const { return values; }

 private:
  Values values;
};

}  // namespace Plugins::Code::User::SO
