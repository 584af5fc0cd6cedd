// What time away earns: the share of the player's own income per second paid for it, the most
// hours counted, the shortest time away that earns (and shows the welcome-back screen), and
// over how much play the income per second is averaged.
// An authored, read-only configuration record (assets/config/WelcomeBackConfig.json).
#pragma once

#include "persistent_storage/Members.h"

#include <string_view>

namespace Plugins::Code::User::SO {

class WelcomeBackConfig {
 public:
  static constexpr std::string_view kRecordName = "WelcomeBackConfig";

  struct Values {
    // Share of the player's income per second (what combat paid per second of play lately)
    // paid for each second away.
    float share = 0.f;
    float maxHours = 0.f;         // time away beyond it earns nothing more
    float minAwaySeconds = 60.f;  // shorter absences earn nothing and show nothing
    // The income rate is a running average of what combat paid over about this many minutes
    // of play.
    float averageMinutes = 10.f;

    static constexpr auto Members() {
      using PersistentStorage::Member;
      return PersistentStorage::MemberList(Member("share", &Values::share).Within(0, 10),
                                           Member("maxHours", &Values::maxHours).Within(0, 24 * 365),
                                           Member("minAwaySeconds", &Values::minAwaySeconds).Within(0, 24 * 3600),
                                           Member("averageMinutes", &Values::averageMinutes).Within(0.5, 24 * 60));
    }
    friend bool operator==(const Values&, const Values&) = default;
  };

  WelcomeBackConfig() = default;
  explicit WelcomeBackConfig(const Values& authored) : values(authored) {}

  float Share() const { return values.share; }
  float MaxHours() const { return values.maxHours; }
  float MinAwaySeconds() const { return values.minAwaySeconds; }
  float AverageMinutes() const { return values.averageMinutes; }
  const Values& GetValues() const { return values; }

 private:
  Values values;
};

}  // namespace Plugins::Code::User::SO
