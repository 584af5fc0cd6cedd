// Runs the wave loop: creates one enemy at a time from the authored templates, in ascending
// order, saving the order of the last one, so a restarted game continues the sequence; each
// new enemy has more hit points for every enemy killed so far. Templates may come in tiers
// that the kill count unlocks: a later tier's templates take over from the next cycle on.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameEvent.h"
#include "engine/core/Object.h"
#include "engine/di/ObjectTemplate.h"

#include <vector>

namespace engine {
class InjectionContainer;
class SceneNode;
}  // namespace engine

namespace Plugins::Code::Levels {
class Road;
}
namespace Plugins::Code::User {
class PlayerDataHolder;
}

namespace Plugins::Code::Enemies {

namespace Configs {
class EnemyActionConfig;
}
class Enemy;

class EnemySpawner : public engine::Component {
 public:
  // The templates that take over once the kill count reaches fromKills.
  struct Tier {
    int32_t fromKills = 0;
    std::vector<engine::ObjectTemplate> enemyPrefabs;  // each root carries an Enemy; each at most once
  };

  // Authored.
  engine::Handle<engine::SceneNode> spawnPoint;
  std::vector<engine::ObjectTemplate> enemyPrefabs;  // each root carries an Enemy; each at most once
  // Optional, in ascending fromKills. When set, each refill of the queue first makes the
  // templates of the last tier the kill count has reached the enemyPrefabs, so the order of
  // each cycle, the saved order and the hit-point growth work on that tier's list as on any.
  std::vector<Tier> tiers;

  // Creates exactly one enemy; called at start and by each bonus button.
  void SpawnEnemy();
  // Takes every enemy off the road and starts the sequence again from the record (a new
  // round set the kills and the order back), bringing one enemy.
  void Restart();

  // An enemy died and none is left alive on the road: the moment of the bonus choice. Raised
  // before the kill is counted and saved.
  engine::GameEvent<> OnRoadCleared;

  void Inject(engine::InjectionContainer& c) override;
  void OnStart() override;

 private:
  // The template's authored order, or nothing (logged) when its root has no Enemy.
  const Enemy* PeekEnemy(const engine::ObjectTemplate& enemyTemplate) const;
  // Logs every authoring fault of the template lists once; false when nothing can spawn.
  bool ValidatePrefabs() const;
  bool ValidateList(const std::vector<engine::ObjectTemplate>& list) const;
  // Makes the tier reached by the kill count the enemyPrefabs (nothing without tiers).
  void SelectTier();
  void OnEnemyDead(Enemy& enemy);

  engine::InjectionContainer* container = nullptr;
  engine::Handle<Levels::Road> road;
  const Configs::EnemyActionConfig* actionConfig = nullptr;
  engine::Handle<User::PlayerDataHolder> playerDataHolder;

  std::vector<engine::ObjectTemplate> _avaliableEnemies;
  bool _prefabsValid = false;
};

}  // namespace Plugins::Code::Enemies
