// The rebuild loop: once the workshop is complete the player may start again as the next
// round, from a new game's weapon, car, board, box, money and price, with the enemies' kill
// count, order and hit points back at their start, and a lasting boost: the round's income
// and fire-rate multipliers start higher (RebuildConfig, per round played). The lessons seen
// and the kills of all rounds are kept. This object decides and performs it; the views only
// show the offer and forward the press.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameEvent.h"
#include "engine/core/Object.h"

namespace engine {
class InjectionContainer;
}
namespace Plugins::Code::Enemies {
class EnemySpawner;
}
namespace Plugins::Code::User {
class PlayerDataHolder;
namespace SO {
class PlayerDataConfig;
}
}  // namespace Plugins::Code::User
namespace Plugins::Code::User::Upgrades {
class WorkshopProgress;
}

namespace Plugins::Code::Merge {

class DetailBox;
class DetailGrid;
class RebuildConfig;
class WaveState;

class Rebuild : public engine::Component {
 public:
  // The workshop is complete: the next round is on offer.
  bool IsAvailable() const;
  // On offer, and no bonus choice waits for an answer.
  bool CanRebuild() const;
  // Starts the next round; false, and nothing changes, when CanRebuild does not hold.
  bool StartNextRound();

  int Round() const;
  // The factors the next round's multipliers start with, over a new game's.
  float NextMoneyBoost() const;
  float NextFireRateBoost() const;
  // The factors this round's multipliers started with.
  float MoneyBoost() const;
  float FireRateBoost() const;

  // Raised when a rebuild becomes possible (the workshop completed), and at start for a save
  // that is complete already.
  engine::GameEvent<> OnAvailable;
  // Raised with the new round once the scene stands at its start.
  engine::GameEvent<int> OnRebuilt;

  void Inject(engine::InjectionContainer& c) override;
  void OnStart() override;
  // After the workshop progress has checked a complete save.
  int ExecutionOrder() const override { return 20; }

 private:
  engine::Handle<User::PlayerDataHolder> playerDataHolder;
  engine::Handle<User::Upgrades::WorkshopProgress> workshopProgress;
  engine::Handle<DetailGrid> detailGrid;
  engine::Handle<DetailBox> detailBox;
  engine::Handle<WaveState> waveState;
  engine::Handle<Enemies::EnemySpawner> enemySpawner;
  const RebuildConfig* config = nullptr;
  const User::SO::PlayerDataConfig* playerDataConfig = nullptr;
};

}  // namespace Plugins::Code::Merge
