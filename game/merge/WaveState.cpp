#include "game/merge/WaveState.h"

#include "engine/di/InjectionContainer.h"
#include "game/enemies/EnemySpawner.h"
#include "game/merge/DetailGrid.h"
#include "game/player/PlayerDataHolder.h"
#include "game/upgrades/UpgradeConfig.h"
#include "game/upgrades/WorkshopProgress.h"

namespace Plugins::Code::Merge {

void WaveState::Inject(engine::InjectionContainer& c) {
  enemySpawner = c.Resolve<Enemies::EnemySpawner>();
  detailGrid = c.Resolve<DetailGrid>();
  playerDataHolder = c.Resolve<User::PlayerDataHolder>();
  workshopProgress = c.Resolve<User::Upgrades::WorkshopProgress>();
  upgradeConfig = &c.Resolve<User::Upgrades::UpgradeConfig>();
}

void WaveState::OnCreate() {
  // Before the spawner's start step, which brings the first enemy.
  enemySpawner->OnRoadCleared.Add(this, &WaveState::RoadCleared);
  workshopProgress->OnCompleted.Add(this, &WaveState::WorkshopCompleted);
}

void WaveState::RoadCleared() {
  if (_choiceOpen) return;
  // Raised before the kill is counted: the kill that cleared the road is number EnemyKilled + 1.
  const int every = upgradeConfig->BonusEveryKills() > 0 ? upgradeConfig->BonusEveryKills() : 1;
  if (playerDataHolder->PlayerData().EnemyKilled % every != 0) {
    _spawnDue = true;
    return;
  }
  _choiceOpen = true;
  OnChoiceOpened.Raise();
}

void WaveState::OnUpdate(float) {
  if (!_spawnDue) return;
  _spawnDue = false;
  enemySpawner->SpawnEnemy();
}

void WaveState::WorkshopCompleted() {
  if (_choiceOpen) OnOffersChanged.Raise();
}

bool WaveState::Offers(BonusKind kind) const {
  if (kind == BonusKind::Detail) return !(workshopProgress && workshopProgress->IsComplete());
  return true;
}

bool WaveState::Pick(BonusKind kind) {
  if (!_choiceOpen || !Offers(kind)) return false;
  _choiceOpen = false;
  Grant(kind);
  enemySpawner->SpawnEnemy();
  OnPicked.Raise(kind);
  return true;
}

void WaveState::Reset() {
  _choiceOpen = false;
  _spawnDue = false;
}

// One case per kind of kBonusKinds.
void WaveState::Grant(BonusKind kind) {
  switch (kind) {
    case BonusKind::Detail:
      // With the board full nothing is granted; the next enemy comes all the same.
      detailGrid->CreateDetailFirstLevel();
      return;
    case BonusKind::Income:
      playerDataHolder->AddEnemyDeathBonusMultiplier(User::Upgrades::BonusStep(*upgradeConfig, kind), true);
      return;
    case BonusKind::FireRate:
      playerDataHolder->AddFireRateMultiplier(User::Upgrades::BonusStep(*upgradeConfig, kind), true);
      return;
  }
}

}  // namespace Plugins::Code::Merge
