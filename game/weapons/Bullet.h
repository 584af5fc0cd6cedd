// A bullet in flight: homes in on a target point of its enemy and, on touching a live enemy,
// deals its damage, pays its money and plays the target point's effect. Moved by its node;
// the template needs a collider.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class InjectionContainer;
class ParticleEffect;
class SceneNode;
}  // namespace engine

namespace Plugins::Code::Enemies {
class Enemy;
}
namespace Plugins::Code::User {
class PlayerDataHolder;
}

namespace Plugins::Code::User::Weapons {

class Bullet final : public engine::Component {
 public:
  float speed = 5.f;  // authored, units per second

  // Money and damage are fixed here, when the bullet is fired.
  void Init(::Plugins::Code::Enemies::Enemy& target, engine::ParticleEffect* ps, double money, int damage);
  float Age() const { return time; }

  void Inject(engine::InjectionContainer& c) override;
  void OnUpdate(float deltaTime) override;
  void OnCollisionBegin(engine::SceneNode& other) override;

 private:
  engine::Handle<PlayerDataHolder> playerDataHolder;

  engine::Handle<::Plugins::Code::Enemies::Enemy> _enemy;
  engine::Handle<engine::ParticleEffect> _ps;
  double _money = 0.0;
  int _damage = 0;
  float time = 0.f;
  bool _hit = false;  // a bullet pays once, even if it touches two enemies in one step
};

}  // namespace Plugins::Code::User::Weapons
