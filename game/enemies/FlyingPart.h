// A detachable piece of an enemy (a door, a bumper, a roof box): when the enemy's share of
// hit points falls to its threshold it plays its effect, tears loose and flies off under
// physics, and is removed 5 seconds later. While mounted it is decoration: the enemy's own box
// takes the hits, so the part carries no collider that would follow the enemy in every physics
// step for nothing. It gets one as it tears loose, the unit box scaled with the part, unless
// its node was authored with a collider of its own.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameEvent.h"
#include "engine/core/Object.h"

namespace engine {
class InjectionContainer;
class ParticleEffect;
class RigidBody;
class SceneNode;
}  // namespace engine

namespace Plugins::Code::Enemies {

namespace Configs {
class EnemyActionConfig;
}
class Enemy;

class FlyingPart final : public engine::Component {
 public:
  // Authored.
  float hpPercent = 0.f;                       // falls off at or below this share, 0 to 1
  engine::Handle<engine::SceneNode> psHolder;  // child i holds the effect of the part at sibling index i

  bool IsFallOff() const { return _isFalloff; }

  // Raised once, after the part has torn loose (detached, under physics, its effect playing).
  engine::GameEvent<FlyingPart&> OnFellOff;

  void Inject(engine::InjectionContainer& c) override;
  void OnCreate() override;
  void OnStart() override;
  void OnFixedUpdate(float fixedDeltaTime) override;

 private:
  void GetEnemy(engine::SceneNode& node);
  void OnEnemyGetDamage(float remainHP);
  void FallOff();

  const Configs::EnemyActionConfig* enemyActionConfig = nullptr;
  engine::Handle<Enemy> _enemy;
  engine::Handle<engine::ParticleEffect> ps;
  engine::Handle<engine::RigidBody> _rigidbody;
  bool _isFalloff = false;
  float _lifeTime = 0.f;
};

}  // namespace Plugins::Code::Enemies
