#include "game/enemies/Enemy.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/di/InjectionContainer.h"
#include "engine/tween/TweenService.h"
#include "engine/view/ParticleEffect.h"
#include "game/car/Player.h"
#include "game/enemies/EnemyActionConfig.h"
#include "game/enemies/HpBar.h"
#include "game/player/InputCatcher.h"
#include "game/player/PlayerDataHolder.h"
#include "game/road/Road.h"
#include "utils/RandomExt.h"

namespace Plugins::Code::Enemies {

void Enemy::Inject(engine::InjectionContainer& c) {
  actionConfig = &c.Resolve<Configs::EnemyActionConfig>();
  inputCatcher = c.Resolve<User::InputCatcher>();
  road = c.Resolve<Levels::Road>();
  playerDataHolder = c.Resolve<User::PlayerDataHolder>();
  player = c.Resolve<User::Player>();
}

void Enemy::Init(float additionalHp) {
  hp = hp + additionalHp;
  startHp = hp;
  OnDead.Clear();
  remainsHpNormalized.Clear();
  remainsHp.Clear();
  IsAlive = true;
  _startPosition = Node().Position();
  for (const auto& effect : deathPSS)
    if (effect) effect->Node().SetActive(false);
  if (HpBar* bar = hpBar.Get())
    bar->Init(hp);
  else
    engine::Log::Error("Enemy '" + Node().Name() + "' has no hit-point bar");

  engine::Handle<Enemy> self(this);
  GetScene()
      .Service<engine::TweenService>()
      // In to the near end of its range, where its drift begins: not beside the car first and
      // then a jump ahead.
      .Move(Node(), {_startPosition.x, _startPosition.y, std::max(0.f, actionConfig->MINOverTakeRange())},
            actionConfig->GetRandomMoveTime())
      .SetEase(engine::EaseKind::OutBack)
      .OnComplete([self] {
        if (Enemy* enemy = self.Get()) {
          enemy->road->AddEnemy(*enemy);
          enemy->_onRoad = true;
        }
      });
}

void Enemy::OnUpdate(float deltaTime) {
  if (!_onRoad) return;
  // Fully drained bonus: the enemy pulls ahead; while the player taps it falls back.
  const float direction = inputCatcher->Bonus() == 1.f ? 1.f : -1.f;
  engine::Vec3 position = Node().Position();
  float z = position.z + direction * actionConfig->OverTakeSpeed() * deltaTime;
  if (z < actionConfig->MINOverTakeRange()) z = actionConfig->MINOverTakeRange();
  if (z > actionConfig->MAXOverTakeRange()) z = actionConfig->MAXOverTakeRange();
  // Held at an end of its range (most of a fight): the pose stays as it is. Setting it anyway
  // would tell physics and the camera-facing bar that the enemy, and every part on it, moved.
  if (z == position.z) return;
  position.z = z;
  Node().SetPosition(position);
}

void Enemy::TakeDamage(float damage) {
  if (!(hp > 0.f)) return;
  hp = hp - damage;
  if (HpBar* bar = hpBar.Get()) bar->ShowDamage(damage);
  remainsHpNormalized.Raise(hp / startHp);
  remainsHp.Raise(hp);
  if (hp <= 0.f) Death();
}

void Enemy::TakeDamage(float damage, engine::Vec3 at) {
  _lastHitPoint = at;
  _lastHitFrame = GetScene().Time().FrameCount();
  TakeDamage(damage);
}

engine::ParticleEffect* Enemy::GetRandomPoint() const {
  return VantoUtils::RandomExt::ChooseOne(decals).Get();
}

void Enemy::Death() {
  for (const auto& effect : deathPSS)
    if (effect) effect->Node().SetActive(true);

  engine::Scene& scene = GetScene();
  engine::SceneNode& node = Node();
  scene.Service<engine::TweenService>()
      .Move(node, _startPosition, actionConfig->GetRandomMoveTime())
      .SetEase(engine::EaseKind::Linear)
      .OnComplete([&scene, &node] { scene.Destroy(node); });

  // The reward follows the weapon that is current at the moment of death.
  const double moneyPerHit = player->CurrentMoneyPerHit();
  playerDataHolder->EarnMoney(static_cast<double>(playerDataHolder->PlayerData().IncomeMultiplier) *
                              static_cast<double>(deathMoneyBonus) * moneyPerHit);

  IsAlive = false;
  _onRoad = false;
  OnDead.Raise(*this);
}

}  // namespace Plugins::Code::Enemies
