// The loop between two enemies: a cleared road either opens the bonus choice (after the first
// kill and then every UpgradeConfig::BonusEveryKills kills) or brings the next enemy at once;
// a pick grants its bonus, closes the choice and brings the next enemy. The bonus view only
// shows the open choice and forwards the presses here.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameEvent.h"
#include "engine/core/Object.h"
#include "game/upgrades/BonusKinds.h"

namespace engine {
class InjectionContainer;
}
namespace Plugins::Code::Enemies {
class EnemySpawner;
}
namespace Plugins::Code::User {
class PlayerDataHolder;
}
namespace Plugins::Code::User::Upgrades {
class UpgradeConfig;
class WorkshopProgress;
}  // namespace Plugins::Code::User::Upgrades

namespace Plugins::Code::Merge {

class DetailGrid;

class WaveState : public engine::Component {
 public:
  using BonusKind = User::Upgrades::BonusKind;

  bool ChoiceOpen() const { return _choiceOpen; }
  // Whether the open choice (or the next one) offers `kind`: a complete workshop has no use
  // for a part, so the free part is not offered then.
  bool Offers(BonusKind kind) const;
  // Grants `kind`, closes the choice and brings the next enemy. False, and nothing changes,
  // when no choice is open or it does not offer `kind`.
  bool Pick(BonusKind kind);

  // Raised when the road is cleared and the choice opens.
  engine::GameEvent<> OnChoiceOpened;
  // Raised while the choice is open when what it offers changed (the workshop completed).
  engine::GameEvent<> OnOffersChanged;
  // Raised after a pick was granted and the next enemy was called.
  engine::GameEvent<BonusKind> OnPicked;

  // Forgets an open choice and any enemy it owes (a rebuild brings the next enemy itself).
  void Reset();

  void Inject(engine::InjectionContainer& c) override;
  void OnCreate() override;
  void OnUpdate(float deltaTime) override;

 private:
  void RoadCleared();
  void WorkshopCompleted();
  void Grant(BonusKind kind);

  engine::Handle<Enemies::EnemySpawner> enemySpawner;
  engine::Handle<DetailGrid> detailGrid;
  engine::Handle<User::PlayerDataHolder> playerDataHolder;
  engine::Handle<User::Upgrades::WorkshopProgress> workshopProgress;
  const User::Upgrades::UpgradeConfig* upgradeConfig = nullptr;

  bool _choiceOpen = false;
  // The road was cleared with no choice to make: the next enemy comes in the next update,
  // once the kill has been counted (its hit points grow with the kills).
  bool _spawnDue = false;
};

}  // namespace Plugins::Code::Merge
