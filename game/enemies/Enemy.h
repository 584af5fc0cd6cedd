// An enemy car: drives from its spawn point onto the road, drifts along it with the player's
// tapping, takes the bullets' damage, pays its kill reward at death, then drives back to the
// spawn point and is destroyed.
#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/GameEvent.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

#include <vector>

namespace engine {
class InjectionContainer;
class ParticleEffect;
}  // namespace engine

namespace Plugins::Code::Levels {
class Road;
}
namespace Plugins::Code::User {
class InputCatcher;
class Player;
class PlayerDataHolder;
}  // namespace Plugins::Code::User

namespace Plugins::Code::Enemies {

namespace Configs {
class EnemyActionConfig;
}
class HpBar;

class Enemy final : public engine::Component {
 public:
  // Authored.
  int order = 0;
  float hp = 0.f;  // raised once at Init, lowered by damage
  int deathMoneyBonus = 0;
  std::vector<engine::Handle<engine::ParticleEffect>> deathPSS;  // hidden at Init, shown at death
  engine::Handle<HpBar> hpBar;
  std::vector<engine::Handle<engine::ParticleEffect>> decals;  // target points

  int Order() const { return order; }
  float StartHp() const { return startHp; }

  // Raised once, at death, with the enemy itself.
  engine::GameEvent<Enemy&> OnDead;
  bool IsAlive = false;
  // Raised after each accepted hit with hp / startHp, and with hp.
  engine::GameEvent<float> remainsHpNormalized;
  engine::GameEvent<float> remainsHp;

  // Called by the spawner right after instantiation; creates the events anew.
  void Init(float additionalHp);
  void TakeDamage(float damage);
  // A hit that landed at `at` (world): kept, for views that show the hit where it was.
  void TakeDamage(float damage, engine::Vec3 at);
  engine::Vec3 LastHitPoint() const { return _lastHitPoint; }
  // The frame of the latest hit with a place (-1: none yet).
  int64_t LastHitFrame() const { return _lastHitFrame; }
  // One target point, or null when the template has none.
  engine::ParticleEffect* GetRandomPoint() const;
  // True from the end of the drive onto the road until death.
  bool IsOnRoad() const { return _onRoad; }

  void Inject(engine::InjectionContainer& c) override;
  void OnUpdate(float deltaTime) override;

 private:
  void Death();

  const Configs::EnemyActionConfig* actionConfig = nullptr;
  engine::Handle<User::InputCatcher> inputCatcher;
  engine::Handle<Levels::Road> road;
  engine::Handle<User::PlayerDataHolder> playerDataHolder;
  engine::Handle<User::Player> player;

  engine::Vec3 _startPosition{0.f};
  bool _onRoad = false;
  float startHp = 0.f;
  engine::Vec3 _lastHitPoint{0.f};
  int64_t _lastHitFrame = -1;
};

}  // namespace Plugins::Code::Enemies
