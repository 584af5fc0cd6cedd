// One weapon of the player's car. While enemies are on the road it fires by itself: it picks
// a live enemy, pauses for a time that shrinks with the fire-rate multiplier and the tap
// bonus, then fires a burst of homing bullets, one shot animation and delay before each.
// Each frame it turns horizontally toward the target point it aims at.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameEvent.h"
#include "engine/core/Object.h"
#include "engine/di/ObjectTemplate.h"
#include "engine/routine/RoutineService.h"
#include "engine/routine/TimedRoutine.h"

namespace engine {
class Animator;
class InjectionContainer;
class ParticleEffect;
class SceneNode;
}  // namespace engine

namespace Plugins::Code {
class MuzzleFlash;
}
namespace Plugins::Code::Enemies {
class Enemy;
}
namespace Plugins::Code::Levels {
class Road;
}
namespace Plugins::Code::User {
class InputCatcher;
class PlayerDataHolder;
namespace SO {
class PlayerActionsConfig;
}
}  // namespace Plugins::Code::User

namespace Plugins::Code::User::Weapons {

class BulletsHolder;
class WeaponConfig;

class Weapon final : public engine::Component {
 public:
  // Authored.
  engine::Handle<engine::SceneNode> bulletSpawnPoint;
  engine::ObjectTemplate bulletPrefab;  // root carries a Bullet
  const WeaponConfig* weaponConfig = nullptr;
  engine::Handle<MuzzleFlash> muzzleFlash;

  // The level and money per hit of this weapon's configuration record.
  int Level() const;
  float MoneyPerHit() const;

  // Raised after each bullet is fired (the bullet made, the muzzle flash started).
  engine::GameEvent<Weapon&> OnShot;

  // True while the shooting routine runs.
  bool IsShooting() const { return _shootCoroutine.IsRunning(); }
  // The target point the weapon turns to and the next bullet flies to, or null.
  engine::ParticleEffect* TargetPoint() const { return _targetPs.Get(); }

  void Inject(engine::InjectionContainer& c) override;
  void OnCreate() override;
  void OnEnable() override;
  void OnStart() override;
  void OnUpdate(float deltaTime) override;
  void OnDisable() override;

 private:
  void StartShoot();
  void StopShoot();
  void Shoot(::Plugins::Code::Enemies::Enemy& target, engine::ParticleEffect* ps);
  engine::TimedRoutine ShootCoroutine();
  void GetAnimator(engine::SceneNode& node);
  void OnEnemyOnRoad(::Plugins::Code::Enemies::Enemy& enemy);
  void RemoveFromRoad(::Plugins::Code::Enemies::Enemy& enemy);

  engine::Handle<Levels::Road> road;
  engine::InjectionContainer* container = nullptr;
  engine::Handle<InputCatcher> inputCatcher;
  engine::Handle<BulletsHolder> bulletsHolder;
  engine::Handle<PlayerDataHolder> playerDataHolder;
  const SO::PlayerActionsConfig* playerActionsConfig = nullptr;

  engine::Handle<engine::Animator> _animator;
  engine::RoutineHandle _shootCoroutine;  // a default handle: no routine
  engine::Handle<engine::ParticleEffect> _targetPs;
};

}  // namespace Plugins::Code::User::Weapons
