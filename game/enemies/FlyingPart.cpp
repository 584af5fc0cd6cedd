/*
 * Ties a part to the nearest enemy above it and tears it loose when that enemy's reported share of
 * hit points reaches the threshold. Creation finds the enemy and the effect while the part is
 * still mounted, the start step subscribes to the damage event, and one qualifying hit detaches
 * the node, gives it a body and ends the subscription. From then on the fixed step pushes the part
 * and times its removal.
 */
#include "game/enemies/FlyingPart.h"

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/di/InjectionContainer.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "engine/view/ParticleEffect.h"
#include "game/enemies/Enemy.h"
#include "game/enemies/EnemyActionConfig.h"

namespace Plugins::Code::Enemies {

void FlyingPart::Inject(engine::InjectionContainer& c) { enemyActionConfig = &c.Resolve<Configs::EnemyActionConfig>(); }

void FlyingPart::OnCreate() {
  GetEnemy(Node());
  // Read before FallOff detaches the node: a part at sibling index 2 takes child 2 of psHolder.
  const int index = Node().SiblingIndex();
  engine::SceneNode* holder = psHolder.Get();
  if (holder && index >= 0 && static_cast<size_t>(index) < holder->ChildCount())
    ps = holder->Child(static_cast<size_t>(index)).GetComponent<engine::ParticleEffect>();
  if (!ps) engine::Log::Error("FlyingPart '" + Node().Name() + "' has no effect at index " + std::to_string(index) + " of its psHolder");
}

void FlyingPart::GetEnemy(engine::SceneNode& node) {
  // Searched from the part's own node up.
  for (engine::SceneNode* n = &node; n; n = n->Parent()) {
    if (Enemy* enemy = n->GetComponent<Enemy>()) {
      _enemy = enemy;
      return;
    }
  }
  // _enemy stays empty, so OnStart subscribes to nothing and the part stays mounted.
  engine::Log::Error("Enemy was not found!");
}

void FlyingPart::OnStart() {
  // After the enemy's Init, which makes its events anew.
  if (Enemy* enemy = _enemy.Get()) enemy->remainsHpNormalized.Add(this, &FlyingPart::OnEnemyGetDamage);
}

void FlyingPart::OnEnemyGetDamage(float remainHP) {
  if (remainHP <= hpPercent) FallOff();
}

void FlyingPart::FallOff() {
  if (engine::ParticleEffect* effect = ps.Get()) effect->Play();
  Node().SetParent(nullptr, true);
  // Reacts once: later hits find no listener.
  if (Enemy* enemy = _enemy.Get()) enemy->remainsHpNormalized.Remove(this, &FlyingPart::OnEnemyGetDamage);
  // Before the body, which takes its node's collider for its shape and mass.
  if (!Node().GetComponent<engine::Collider>()) Node().AddComponent<engine::BoxCollider>();
  engine::RigidBody& body = Node().AddComponent<engine::RigidBody>();
  _rigidbody = &body;
  body.AddForce(enemyActionConfig->PartFallOffStartForce(), engine::ForceMode::Force);
  // Set before the event, so a listener that asks IsFallOff gets true.
  _isFalloff = true;
  OnFellOff.Raise(*this);
}

void FlyingPart::OnFixedUpdate(float fixedDeltaTime) {
  if (!_isFalloff) return;
  if (engine::RigidBody* body = _rigidbody.Get()) {
    body->AddForce(enemyActionConfig->PartFallOffForce(), engine::ForceMode::Force);
    body->AddTorque(enemyActionConfig->PartTorqueForce(), engine::ForceMode::Force);
  }
  // Counts only from the tear-off; with a step of 0.02 s the limit takes about 250 steps.
  _lifeTime += fixedDeltaTime;
  if (_lifeTime >= 5.f) GetScene().Destroy(Node());
}

}  // namespace Plugins::Code::Enemies
