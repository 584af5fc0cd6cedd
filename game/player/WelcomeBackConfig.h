// What time away earns: the share of the player's own income per second paid for it, the most
// hours counted, and the shortest time away that earns (and shows the welcome-back screen).
// An authored, read-only configuration record (assets/config/WelcomeBackConfig.json).
#pragma once

#include "persistent_storage/Members.h"

#include <string_view>

namespace Plugins::Code::User::SO {

class WelcomeBackConfig {
 public:
  static constexpr std::string_view kRecordName = "WelcomeBackConfig";

  struct Values {
    // Share of the money per second the current weapon earns on the current enemy (at the
    // income and fire-rate multipliers, without taps) paid for each second away.
    float share = 0.f;
    float maxHours = 0.f;         // time away beyond it earns nothing more
    float minAwaySeconds = 60.f;  // shorter absences earn nothing and show nothing

    static constexpr auto Members() {
      using PersistentStorage::Member;
      return PersistentStorage::MemberList(Member("share", &Values::share).Within(0, 10),
                                           Member("maxHours", &Values::maxHours).Within(0, 24 * 365),
                                           Member("minAwaySeconds", &Values::minAwaySeconds).Within(0, 24 * 3600));
    }
    friend bool operator==(const Values&, const Values&) = default;
  };

  WelcomeBackConfig() = default;
  explicit WelcomeBackConfig(const Values& authored) : values(authored) {}

  float Share() const { return values.share; }
  float MaxHours() const { return values.maxHours; }
  float MinAwaySeconds() const { return values.minAwaySeconds; }
  const Values& GetValues() const { return values; }

 private:
  Values values;
};

}  // namespace Plugins::Code::User::SO
