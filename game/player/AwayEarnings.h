// What time away earns, from the save time in the record and the wall clock now: nothing for a
// record that never kept a time, a clock behind that time (set back), or an absence shorter
// than the authored minimum; otherwise the income per second times the authored share for
// every second away up to the authored cap.
#pragma once

#include "game/player/WelcomeBackConfig.h"

#include <cstdint>

namespace Plugins::Code::User {

struct AwayCredit {
  int64_t secondsAway = 0;     // now - last save (0 when it earns nothing)
  int64_t secondsCounted = 0;  // secondsAway up to the cap
  double amount = 0.0;         // money credited for them
  double ratePerSecond = 0.0;  // the income rate they were paid at (before the share)
  // The welcome-back screen shows: the time away reached the minimum.
  bool Earned() const { return secondsCounted > 0; }
};

struct AwayEarnings {
  // `lastSave` and `now` in Unix seconds (lastSave 0: never saved with a time);
  // `moneyPerSecond` is the player's own income rate (see WelcomeBack::IncomeRate).
  static AwayCredit For(int64_t lastSave, int64_t now, double moneyPerSecond, const SO::WelcomeBackConfig& config);
};

}  // namespace Plugins::Code::User
