#include "game/weapons/Bullet.h"

#include "engine/core/Scene.h"
#include "engine/di/InjectionContainer.h"
#include "engine/view/ParticleEffect.h"
#include "game/enemies/Enemy.h"
#include "game/player/PlayerDataHolder.h"

namespace Plugins::Code::User::Weapons {

using ::Plugins::Code::Enemies::Enemy;

void Bullet::Inject(engine::InjectionContainer& c) { playerDataHolder = c.Resolve<PlayerDataHolder>(); }

void Bullet::Init(Enemy& target, engine::ParticleEffect* ps, double money, int damage) {
  _enemy = &target;
  _ps = ps;
  _money = money;
  _damage = damage;
}

void Bullet::OnUpdate(float deltaTime) {
  // Past its age the bullet goes at the end of the frame, but still flies this frame.
  if (time > 5.f) GetScene().Destroy(Node());
  Enemy* enemy = _enemy.Get();
  if (!enemy || !enemy->IsAlive) {
    GetScene().Destroy(Node());
    return;
  }
  // An enemy authored without target points is aimed at as a whole.
  const engine::ParticleEffect* ps = _ps.Get();
  const engine::Vec3 aim = ps ? ps->Node().Position() : enemy->Node().Position();
  Node().LookAt(aim, engine::kVecUp);
  Node().SetPosition(Node().Position() + Node().Forward() * speed * deltaTime);
  time += deltaTime;
}

void Bullet::OnCollisionBegin(engine::SceneNode& other) {
  if (_hit) return;
  // Only the node hit itself is asked: a part or a child collider of an enemy is not the enemy.
  Enemy* enemy = other.GetComponent<Enemy>();
  if (!enemy || !enemy->IsAlive) return;
  _hit = true;
  enemy->TakeDamage(static_cast<float>(_damage), Node().Position());
  playerDataHolder->EarnMoney(_money, engine::PreferenceStore::Urgency::CanWait);
  if (engine::ParticleEffect* ps = _ps.Get()) ps->Play();
  GetScene().Destroy(Node());
}

}  // namespace Plugins::Code::User::Weapons
