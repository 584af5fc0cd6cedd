#include "game/player/AwayEarnings.h"

#include <algorithm>
#include <cmath>

namespace Plugins::Code::User {

AwayCredit AwayEarnings::For(int64_t lastSave, int64_t now, double moneyPerSecond, const SO::WelcomeBackConfig& config) {
  AwayCredit credit;
  // A record from before the time was kept, or a clock behind the last save: no absence can
  // be told, so none is paid (and a clock set back and forth again pays no more than the cap).
  if (lastSave <= 0 || now <= lastSave) return credit;
  const int64_t away = now - lastSave;
  if (static_cast<double>(away) < static_cast<double>(config.MinAwaySeconds())) return credit;
  const double cap = std::max(0.0, static_cast<double>(config.MaxHours()) * 3600.0);
  credit.secondsAway = away;
  credit.secondsCounted = static_cast<int64_t>(std::min(static_cast<double>(away), cap));
  const double rate = std::isfinite(moneyPerSecond) ? std::max(0.0, moneyPerSecond) : 0.0;
  credit.ratePerSecond = rate;
  credit.amount = rate * static_cast<double>(config.Share()) * static_cast<double>(credit.secondsCounted);
  return credit;
}

}  // namespace Plugins::Code::User
