// Pays for time away: on the first frame of the game (everything has started, the enemy is on
// the road) and whenever the game comes back to the front (the browser's page shown again), it
// reads the wall clock, credits what the absence since the record's last save earned at the
// player's own income rate (WeaponIncome, at the authored share and cap: AwayEarnings) and
// writes the time at once, then tells the welcome-back view. From the first settling on, every
// save of the record keeps the clock's time.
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
  // The money per second the player earns now: the current weapon on the enemy on the road.
  double IncomeRate();

  // Everything credited in this run, and the last credit that earned (or none).
  double TotalCredited() const { return _total; }
  const std::optional<AwayCredit>& LastCredit() const { return _last; }

  void Inject(engine::InjectionContainer& c) override;
  void OnUpdate(float deltaTime) override;

 private:
  engine::Handle<PlayerDataHolder> playerDataHolder;
  engine::Handle<Player> player;
  bool _settledOnce = false;
  double _total = 0.0;
  std::optional<AwayCredit> _last;
};

}  // namespace Plugins::Code::User::Weapons
