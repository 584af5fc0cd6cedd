// The rebuild loop's boost: a complete workshop can start again as the next round, whose
// income and fire-rate multipliers begin higher by these steps per round played before it.
// A boosted round completes in fewer kills, so the world that comes with the round's kills
// (enemy tiers, road looks, their moments, the music) comes sooner by a step of its own: each
// kill of round r counts 1 + unlockBoostPerRound x (r - 1) towards them.
// An authored, read-only configuration record (assets/config/RebuildConfig.json).
#pragma once

#include "persistent_storage/Members.h"

#include <string_view>

namespace Plugins::Code::Merge {

class RebuildConfig {
 public:
  static constexpr std::string_view kRecordName = "RebuildConfig";

  struct Values {
    float moneyBoostPerRound = 0.f;     // round r starts with IncomeMultiplier = start x (1 + this x (r - 1))
    float fireRateBoostPerRound = 0.f;  // round r starts with FireRateMultiplier = start x (1 + this x (r - 1))
    float unlockBoostPerRound = 0.f;    // a kill of round r counts 1 + this x (r - 1) towards what comes by kills

    static constexpr auto Members() {
      using PersistentStorage::Member;
      return PersistentStorage::MemberList(Member("moneyBoostPerRound", &Values::moneyBoostPerRound).Within(0, 100),
                                           Member("fireRateBoostPerRound", &Values::fireRateBoostPerRound).Within(0, 100),
                                           Member("unlockBoostPerRound", &Values::unlockBoostPerRound).Within(0, 10));
    }
    friend bool operator==(const Values&, const Values&) = default;
  };

  RebuildConfig() = default;
  explicit RebuildConfig(const Values& authored) : values(authored) {}

  float MoneyBoostPerRound() const { return values.moneyBoostPerRound; }
  float FireRateBoostPerRound() const { return values.fireRateBoostPerRound; }
  float UnlockBoostPerRound() const { return values.unlockBoostPerRound; }
  // The factor round `round` (from 1) starts its multipliers with.
  float MoneyBoost(int round) const { return 1.f + values.moneyBoostPerRound * static_cast<float>(round > 1 ? round - 1 : 0); }
  float FireRateBoost(int round) const {
    return 1.f + values.fireRateBoostPerRound * static_cast<float>(round > 1 ? round - 1 : 0);
  }

  const Values& GetValues() const { return values; }

 private:
  Values values;
};

}  // namespace Plugins::Code::Merge
