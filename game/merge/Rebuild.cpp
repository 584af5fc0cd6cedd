/*
 * Restarts the game as a higher round once the workshop is complete. OnStart passes the workshop's
 * completion on as OnAvailable, and StartNextRound writes the new record before it resets the
 * wave, board, box, upgrades and spawner. The round is read from the player data on each call, so
 * no copy of it is kept here.
 */
#include "game/merge/Rebuild.h"

#include "engine/di/InjectionContainer.h"
#include "game/enemies/EnemySpawner.h"
#include "game/merge/DetailBox.h"
#include "game/merge/DetailGrid.h"
#include "game/merge/RebuildConfig.h"
#include "game/merge/WaveState.h"
#include "game/player/PlayerDataConfig.h"
#include "game/player/PlayerDataHolder.h"
#include "game/upgrades/CarUpgrade.h"
#include "game/upgrades/WeaponUpgrade.h"
#include "game/upgrades/WorkshopProgress.h"

namespace Plugins::Code::Merge {

void Rebuild::Inject(engine::InjectionContainer& c) {
  playerDataHolder = c.Resolve<User::PlayerDataHolder>();
  workshopProgress = c.Resolve<User::Upgrades::WorkshopProgress>();
  detailGrid = c.Resolve<DetailGrid>();
  detailBox = c.Resolve<DetailBox>();
  waveState = c.Resolve<WaveState>();
  enemySpawner = c.Resolve<Enemies::EnemySpawner>();
  config = &c.Resolve<RebuildConfig>();
  playerDataConfig = &c.Resolve<User::SO::PlayerDataConfig>();
  // Before any start step: the spawner and the road read the round's measure as they start.
  playerDataHolder->SetUnlockBoostPerRound(config->UnlockBoostPerRound());
}

void Rebuild::OnStart() {
  // The handle is looked up when the event fires, so a completion after this component is
  // destroyed does nothing.
  workshopProgress->OnCompleted.Add([self = engine::Handle<Rebuild>(this)] {
    if (Rebuild* rebuild = self.Get()) rebuild->OnAvailable.Raise();
  });
  if (workshopProgress->IsComplete()) OnAvailable.Raise();
}

bool Rebuild::IsAvailable() const { return workshopProgress && workshopProgress->IsComplete(); }

// Without a waveState no choice counts as open; without a workshopProgress no rebuild is
// available.
bool Rebuild::CanRebuild() const { return IsAvailable() && !(waveState && waveState->ChoiceOpen()); }

int Rebuild::Round() const { return playerDataHolder->PlayerData().Round; }

float Rebuild::MoneyBoost() const { return config->MoneyBoost(Round()); }
float Rebuild::FireRateBoost() const { return config->FireRateBoost(Round()); }
// With a step of 0.5, round 2 has the factor 1.5 and this gives 1 + 0.5 x 2 = 2.
float Rebuild::NextMoneyBoost() const { return config->MoneyBoost(Round() + 1); }
float Rebuild::NextFireRateBoost() const { return config->FireRateBoost(Round() + 1); }

bool Rebuild::StartNextRound() {
  if (!CanRebuild()) return false;
  // The record first, then every part of the scene that shows it, from the board up.
  playerDataHolder->StartNextRound(playerDataConfig->StartEnemyDeathBonusMultiplier() * NextMoneyBoost(),
                                   playerDataConfig->StartFireRateMultiplier() * NextFireRateBoost());
  // Drops a due spawn too, or the next update would add an enemy to the one the restart brings.
  waveState->Reset();
  detailGrid->ClearForNewRound();
  detailBox->Empty();
  if (User::Upgrades::WeaponUpgrade* weapon = workshopProgress->weapon.Get()) weapon->ShowSavedLevel();
  if (User::Upgrades::CarUpgrade* car = workshopProgress->car.Get()) car->ShowSavedLevel();
  workshopProgress->Reopen();
  enemySpawner->Restart();
  // Read after the record has moved on, so listeners get the new round.
  OnRebuilt.Raise(Round());
  return true;
}

}  // namespace Plugins::Code::Merge
