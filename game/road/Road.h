// The endless road: a belt of segments that slides back under the standing car, faster while
// the player taps, recycling the segment that passed the end point to the front. It is also
// the registry of the enemies that drove onto it.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameEvent.h"
#include "engine/core/Object.h"
#include "engine/di/ObjectTemplate.h"

#include <deque>
#include <optional>
#include <vector>

namespace engine {
class InjectionContainer;
class SceneNode;
}  // namespace engine

namespace Plugins::Code::Enemies {
class Enemy;
}
namespace Plugins::Code::User {
class InputCatcher;
}
namespace Plugins::Code::Levels::Configs {
class RoadConfig;
}

namespace Plugins::Code::Levels {

class Platform;

class Road : public engine::Component {
 public:
  using EnemyList = std::vector<engine::Handle<::Plugins::Code::Enemies::Enemy>>;

  // Authored.
  engine::ObjectTemplate platformPrefab;        // root carries a Platform
  engine::Handle<engine::SceneNode> endPoint;     // a child of the road's node
  engine::Handle<engine::SceneNode> enemyHolder;  // parent of the enemies
  // A look holds this many segments in a row (drawn anew for each stretch) before the road
  // passes to another through a segment that shows the end of one and the start of the
  // next. 1: every segment picks its own look.
  int stretchMin = 1;
  int stretchMax = 1;

  engine::SceneNode* EnemyHolder() const { return enemyHolder.Get(); }
  // Enemies that arrived and have not died; null until the road's creation step has run.
  // Listeners of an enemy's death may remove it (removing an absent enemy does nothing).
  EnemyList* Enemies() { return _enemies ? &*_enemies : nullptr; }
  // Raised when an enemy arrives on the road.
  engine::GameEvent<::Plugins::Code::Enemies::Enemy&> OnEnemyOnRoad;

  // Called by an enemy when its drive onto the road ends.
  void AddEnemy(::Plugins::Code::Enemies::Enemy& enemy);
  // True when no enemy in the list is alive (also for an empty list).
  bool IsAllEnemiesDead() const;
  // Removes `enemy` from the list, if it is there.
  void RemoveEnemy(::Plugins::Code::Enemies::Enemy& enemy);

  // The segments, head (nearest the end point) first.
  const std::deque<engine::Handle<Platform>>& Platforms() const { return _platforms; }

  void Inject(engine::InjectionContainer& c) override;
  void OnCreate() override;
  void OnUpdate(float deltaTime) override;

 protected:
  // The injected container; the road instantiates its segments through it.
  engine::InjectionContainer& Container() const { return *container; }

 private:
  const Configs::RoadConfig* config = nullptr;
  engine::Handle<User::InputCatcher> inputCatcher;
  engine::InjectionContainer* container = nullptr;

  // Gives the segment at the far end of the belt its look.
  void NextLook(Platform& platform);

  std::deque<engine::Handle<Platform>> _platforms;
  std::optional<EnemyList> _enemies;
  int64_t _look = -1;  // the look of the stretch being laid
  int _left = 0;       // segments of it still to come
};

}  // namespace Plugins::Code::Levels
