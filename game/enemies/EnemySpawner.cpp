#include "game/enemies/EnemySpawner.h"

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/di/InjectionContainer.h"
#include "engine/view/ParticleEffect.h"
#include "game/enemies/Enemy.h"
#include "game/enemies/EnemyActionConfig.h"
#include "game/player/PlayerDataHolder.h"
#include "game/road/Road.h"
#include "utils/RandomExt.h"

#include <algorithm>

namespace Plugins::Code::Enemies {

void EnemySpawner::Inject(engine::InjectionContainer& c) {
  container = &c;
  road = c.Resolve<Levels::Road>();
  actionConfig = &c.Resolve<Configs::EnemyActionConfig>();
  playerDataHolder = c.Resolve<User::PlayerDataHolder>();
}

void EnemySpawner::OnStart() {
  SelectTier();
  _prefabsValid = ValidatePrefabs();
  _avaliableEnemies.clear();
  SpawnEnemy();
}

const Enemy* EnemySpawner::PeekEnemy(const engine::ObjectTemplate& enemyTemplate) const {
  return enemyTemplate ? enemyTemplate.Peek<Enemy>(GetScene()) : nullptr;
}

void EnemySpawner::SelectTier() {
  if (tiers.empty()) return;
  const int32_t kills = playerDataHolder->UnlockKills();
  const Tier* reached = &tiers.front();
  for (const Tier& tier : tiers)
    if (tier.fromKills <= kills) reached = &tier;
  enemyPrefabs = reached->enemyPrefabs;
}

bool EnemySpawner::ValidatePrefabs() const {
  if (!spawnPoint) {
    engine::Log::Error("EnemySpawner '" + Node().Name() + "' has no spawn point: no enemy will come");
    return false;
  }
  if (tiers.empty()) return ValidateList(enemyPrefabs);
  bool valid = true;
  for (size_t i = 0; i < tiers.size(); ++i) {
    if (i > 0 && tiers[i].fromKills <= tiers[i - 1].fromKills) {
      engine::Log::Error("EnemySpawner '" + Node().Name() + "': its tiers are not in ascending kill counts");
      valid = false;
    }
    valid = ValidateList(tiers[i].enemyPrefabs) && valid;
  }
  return valid;
}

bool EnemySpawner::ValidateList(const std::vector<engine::ObjectTemplate>& list) const {
  if (list.empty()) {
    engine::Log::Error("EnemySpawner '" + Node().Name() + "' has no enemy templates: no enemy will come");
    return false;
  }
  bool valid = true;
  for (size_t i = 0; i < list.size(); ++i) {
    const engine::ObjectTemplate& t = list[i];
    const Enemy* enemy = PeekEnemy(t);
    const std::string name = t ? "'" + t.Name() + "'" : "#" + std::to_string(i);
    if (!enemy) {
      engine::Log::Error("Enemy template " + name + " has no Enemy on its root");
      valid = false;
      continue;
    }
    if (std::count(list.begin(), list.end(), t) > 1) {
      engine::Log::Error("Enemy template " + name + " is listed more than once");
      valid = false;
    }
    // These two are survivable (the enemy cannot be aimed at precisely, or shows no bar),
    // but always an authoring slip: say so at start rather than in the middle of a fight.
    if (std::none_of(enemy->decals.begin(), enemy->decals.end(), [](const auto& d) { return !d.IsEmpty(); }))
      engine::Log::Error("Enemy template " + name + " has no target points");
    if (!(enemy->hp > 0.f)) engine::Log::Error("Enemy template " + name + " has no hit points");
  }
  return valid;
}

void EnemySpawner::SpawnEnemy() {
  if (!_prefabsValid) return;  // the fault was logged at start

  User::PlayerData& data = playerDataHolder->PlayerData();
  if (_avaliableEnemies.empty()) {
    SelectTier();
    int maxOrder = PeekEnemy(enemyPrefabs.front())->Order();
    for (const auto& t : enemyPrefabs) maxOrder = std::max(maxOrder, PeekEnemy(t)->Order());
    if (data.LastEnemyOrder >= maxOrder) {
      data.LastEnemyOrder = 0;
      playerDataHolder->Save();
    }
    std::vector<engine::ObjectTemplate> filtered;
    for (const auto& t : enemyPrefabs)
      if (PeekEnemy(t)->Order() >= data.LastEnemyOrder) filtered.push_back(t);
    // Drawing as many distinct templates as the whole list holds gives a random permutation.
    _avaliableEnemies =
        VantoUtils::RandomExt::ChooseManyUnique(filtered, static_cast<int>(enemyPrefabs.size()));
  }
  if (_avaliableEnemies.empty()) return;

  // The lowest order wins; among equal orders the first in the shuffled queue (what the first
  // element of a stable sort by order would be).
  const auto lowest = std::min_element(_avaliableEnemies.begin(), _avaliableEnemies.end(), [this](const auto& a, const auto& b) {
    return PeekEnemy(a)->Order() < PeekEnemy(b)->Order();
  });
  const engine::ObjectTemplate chosen = *lowest;
  _avaliableEnemies.erase(lowest);

  // Which enemy comes next may wait for the next commit: after a crash the one before it
  // comes again at worst.
  playerDataHolder->SetLastEnemyOrder(PeekEnemy(chosen)->Order(), false);
  playerDataHolder->Save(engine::PreferenceStore::Urgency::CanWait);
  Enemy& enemy = container->Instantiate<Enemy>(chosen, spawnPoint->Position(), engine::QuatIdentity(), road->EnemyHolder());
  enemy.Init(actionConfig->AdditionalHp() * static_cast<float>(data.EnemyKilled));
  enemy.OnDead.Add(this, &EnemySpawner::OnEnemyDead);
}

void EnemySpawner::Restart() {
  if (engine::SceneNode* holder = road->EnemyHolder())
    for (size_t i = 0; i < holder->ChildCount(); ++i) GetScene().Destroy(holder->Child(i));
  _avaliableEnemies.clear();
  SpawnEnemy();
}

void EnemySpawner::OnEnemyDead(Enemy&) {
  // The dying enemy is still in the road's list here, but no longer alive.
  if (road->IsAllEnemiesDead()) OnRoadCleared.Raise();
  playerDataHolder->AddDeadEnemy(true);
}

}  // namespace Plugins::Code::Enemies
