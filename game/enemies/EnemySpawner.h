// Runs the wave loop: creates one enemy at a time from the authored templates, in ascending
// order, saving the order of the last one, so a restarted game continues the sequence; each
// new enemy has more hit points for every enemy killed so far.
#pragma once

#include "engine/core/Component.h"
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
namespace Plugins::Code::UI {
class BonusView;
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
  // Authored.
  engine::Handle<engine::SceneNode> spawnPoint;
  std::vector<engine::ObjectTemplate> enemyPrefabs;  // each root carries an Enemy; each at most once

  // Creates exactly one enemy; called at start and by each bonus button.
  void SpawnEnemy();

  void Inject(engine::InjectionContainer& c) override;
  void OnStart() override;

 private:
  // The template's authored order, or nothing (logged) when its root has no Enemy.
  const Enemy* PeekEnemy(const engine::ObjectTemplate& enemyTemplate) const;
  // Logs every authoring fault of the template list once; false when nothing can spawn.
  bool ValidatePrefabs() const;
  void OnEnemyDead(Enemy& enemy);

  engine::InjectionContainer* container = nullptr;
  Levels::Road* road = nullptr;
  UI::BonusView* bonusView = nullptr;
  const Configs::EnemyActionConfig* actionConfig = nullptr;
  User::PlayerDataHolder* playerDataHolder = nullptr;

  std::vector<engine::ObjectTemplate> _avaliableEnemies;
  bool _prefabsValid = false;
};

}  // namespace Plugins::Code::Enemies
