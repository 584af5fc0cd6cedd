// Pays for time away: on the first frame of the game (everything has started, the enemy is on
// the road) and whenever the game comes back to the front (the browser's page shown again), it
// reads the wall clock, credits what the absence since the record's last save earned at the
// player's own income rate (at the authored share and cap: AwayEarnings) and writes the time at
// once, then tells the welcome-back view. From the first settling on, every save of the record
// keeps the clock's time.
//
// The income rate is what combat paid per second of play lately: a running average kept in the
// record (IncomePerSecond), fed by every payment (OnMoneyEarned) and the game time between them,
// so bonus choices, enemies driving in and the player's own tapping are all in it. A record that
// has none yet (saved before it was kept) is paid at what the current weapon earns on the enemy
// on the road (WeaponIncome).
#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameEvent.h"
#include "engine/core/Object.h"
#include "game/player/AwayEarnings.h"

#include <memory>
#include <optional>

namespace engine {
class InjectionContainer;
}

namespace Plugins::Code::User {
class Player;
class PlayerDataHolder;
class WallClock;
namespace SO {
class WelcomeBackConfig;
}
}  // namespace Plugins::Code::User

namespace Plugins::Code::User::Weapons {

class WelcomeBack : public engine::Component {
 public:
  // Authored.
  const SO::WelcomeBackConfig* config = nullptr;
  std::shared_ptr<const WallClock> clock;

  // Raised after an absence was credited and saved, when it earned (the time away reached
  // the minimum).
  engine::GameEvent<const AwayCredit&> OnCredited;

  // Counts the time away since the record's last save now and credits it (the first frame
  // does this by itself; the browser calls it when the page shows again).
  void Settle();
  // The money per second time away is paid at now: the record's average, else the current
  // weapon's rate on the enemy on the road.
  double IncomeRate();
  // Seconds of play in each step of the running average.
  static constexpr double kSampleSeconds = 10.0;

  // Everything credited in this run, and the last credit that earned (or none).
  double TotalCredited() const { return _total; }
  const std::optional<AwayCredit>& LastCredit() const { return _last; }

  void Inject(engine::InjectionContainer& c) override;
  void OnStart() override;
  void OnUpdate(float deltaTime) override;

 private:
  engine::Handle<PlayerDataHolder> playerDataHolder;
  engine::Handle<Player> player;
  void Earned(double amount);
  void Sample(float deltaTime);

  bool _settledOnce = false;
  double _sampleEarned = 0.0;
  double _sampleSeconds = 0.0;
  double _total = 0.0;
  std::optional<AwayCredit> _last;
};

}  // namespace Plugins::Code::User::Weapons
