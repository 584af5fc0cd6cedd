#include "game/weapons/Weapon.h"

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/di/InjectionContainer.h"
#include "engine/view/Animator.h"
#include "engine/view/ParticleEffect.h"
#include "game/car/PlayerActionsConfig.h"
#include "game/enemies/Enemy.h"
#include "game/player/InputCatcher.h"
#include "game/player/PlayerDataHolder.h"
#include "game/road/Road.h"
#include "game/weapons/Bullet.h"
#include "game/weapons/BulletsHolder.h"
#include "game/weapons/MuzzleFlash.h"
#include "game/weapons/WeaponConfig.h"
#include "utils/RandomExt.h"

#include <vector>

namespace Plugins::Code::User::Weapons {

using ::Plugins::Code::Enemies::Enemy;

int Weapon::Level() const { return weaponConfig ? weaponConfig->Level() : -1; }

float Weapon::MoneyPerHit() const { return weaponConfig ? weaponConfig->MoneyPerHit() : 0.f; }

void Weapon::Inject(engine::InjectionContainer& c) {
  road = c.Resolve<Levels::Road>();
  container = &c;
  inputCatcher = c.Resolve<InputCatcher>();
  bulletsHolder = c.Resolve<BulletsHolder>();
  playerDataHolder = c.Resolve<PlayerDataHolder>();
  playerActionsConfig = &c.Resolve<SO::PlayerActionsConfig>();
}

void Weapon::OnCreate() {
  if (!weaponConfig) engine::Log::Error("Weapon '" + Node().Name() + "' has no WeaponConfig: it will not fire");
  GetAnimator(Node());
}

void Weapon::GetAnimator(engine::SceneNode& node) {
  // The nearest ancestor with an animator; the weapon's own node is not searched.
  for (engine::SceneNode* n = node.Parent(); n; n = n->Parent()) {
    if (auto* animator = n->GetComponent<engine::Animator>()) {
      _animator = animator;
      return;
    }
  }
  engine::Log::Error("Weapon '" + Node().Name() + "' has no Animator on an ancestor: shots will not animate");
}

void Weapon::OnEnable() { StartShoot(); }

void Weapon::OnDisable() { StopShoot(); }

void Weapon::OnStart() { road->OnEnemyOnRoad.Add(this, &Weapon::OnEnemyOnRoad); }

void Weapon::OnEnemyOnRoad(Enemy&) {
  // Only the weapon's own flag counts; an inactive weapon ignores the arrival altogether.
  if (!Node().ActiveSelf()) return;
  StopShoot();
  StartShoot();
}

void Weapon::StartShoot() {
  _targetPs = nullptr;
  if (!weaponConfig) return;
  // The first step runs inside Start: the target is picked and the first pause begins now.
  _shootCoroutine = GetScene().Service<engine::RoutineService>().Start(*this, ShootCoroutine());
}

void Weapon::StopShoot() {
  if (_shootCoroutine == engine::RoutineHandle{}) return;
  _shootCoroutine.Stop();
  _shootCoroutine = {};
  _targetPs = nullptr;
}

void Weapon::RemoveFromRoad(Enemy& enemy) { road->RemoveEnemy(enemy); }

engine::TimedRoutine Weapon::ShootCoroutine() {
  engine::Handle<Enemy> enemy;
  // The road makes its list in its creation step, which may come after this weapon's first
  // enable at scene load.
  if (!road->Enemies()) co_return;
  _targetPs = nullptr;
  while (!road->Enemies()->empty()) {
    if (!enemy || !enemy->IsAlive) {
      std::vector<engine::Handle<Enemy>> alive;
      for (const auto& e : *road->Enemies())
        if (e && e->IsAlive) alive.push_back(e);
      enemy = VantoUtils::RandomExt::ChooseOne(alive);
      // The road drops enemies as they die, so this is a list of dead or destroyed entries
      // only if someone else filled it: nothing to shoot at.
      if (!enemy) break;
      // Once per chosen enemy: the removal it does is the same however often it runs, and an
      // enemy that survives many bursts must not pile up one listener per burst.
      enemy->OnDead.Add(this, &Weapon::RemoveFromRoad);
    }

    const float pause = ((1.f / weaponConfig->BurstRate()) / playerDataHolder->PlayerData().FireRateMultiplier) /
                        inputCatcher->Bonus();
    _targetPs = enemy->GetRandomPoint();
    co_await engine::WaitSeconds{pause};

    for (int i = 0; i < weaponConfig->BulletInBurstCount(); ++i) {
      if (engine::Animator* animator = _animator.Get()) animator->SetTrigger("Shoot");
      co_await engine::WaitSeconds{weaponConfig->FireRate()};
      if (enemy && enemy->IsAlive) Shoot(*enemy, _targetPs.Get());
      _targetPs = enemy ? enemy->GetRandomPoint() : nullptr;
    }
  }
  // _targetPs keeps its last point: the weapon keeps turning toward it.
  _shootCoroutine = {};
}

void Weapon::Shoot(Enemy& target, engine::ParticleEffect* ps) {
  Bullet& bullet = container->Instantiate<Bullet>(bulletPrefab, &bulletsHolder->Node());
  if (engine::SceneNode* spawn = bulletSpawnPoint.Get()) bullet.Node().SetPosition(spawn->Position());
  bullet.Init(target, ps, static_cast<double>(weaponConfig->MoneyPerHit()) * playerDataHolder->PlayerData().IncomeMultiplier,
              weaponConfig->Damage());
  if (MuzzleFlash* flash = muzzleFlash.Get()) flash->Flash();
  OnShot.Raise(*this);
}

void Weapon::OnUpdate(float) {
  engine::ParticleEffect* target = _targetPs.Get();
  if (!target) return;
  engine::Vec3 d = target->Node().Position() - Node().Position();
  d.y = 0.f;
  const engine::Quat wanted = engine::LookRotation(d, engine::kVecUp);
  // The turn limit is the running clock times the factor, not the frame's duration: it grows
  // as the game runs, so the weapon soon snaps straight onto its target.
  const float maxDegrees =
      static_cast<float>(GetScene().Time().TimeSinceStart()) * playerActionsConfig->WeaponRotationSpeed();
  Node().SetRotation(engine::RotateTowards(Node().Rotation(), wanted, maxDegrees));
}

}  // namespace Plugins::Code::User::Weapons
