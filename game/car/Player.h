// The player's car. It never moves along the road; what the player sees of speed is its own
// motion: the bodies shake all the time, harder while the tap bonus is above 1; while tapping
// its effects play and its visual root lifts by the active body's offset, settling back when
// the bonus returns to 1. It also exposes the weapon its weapon upgrade holds.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"

#include <vector>

namespace engine {
class InjectionContainer;
class ParticleEffect;
class SceneNode;
}  // namespace engine

namespace Plugins::Code::Levels {
class Road;
}

namespace Plugins::Code::User {

namespace SO {
class PlayerActionsConfig;
}
namespace Upgrades {
class CarBodyMarker;
}  // namespace Upgrades
class IWeaponMount;
namespace Weapons {
class Weapon;
}
class InputCatcher;
class PlayerDataHolder;

class Player : public engine::Component {
 public:
  // Authored.
  engine::Handle<engine::SceneNode> view;  // the visual root the fly and evade motions move
  std::vector<engine::Handle<engine::ParticleEffect>> tappedParticlesSystems;
  engine::EaseKind evadeEase = engine::EaseKind::OutBack;

  // The weapon that fires now, or null.
  Weapons::Weapon* CurrentWeapon() const;
  // What a hit of that weapon pays; 0 without one.
  float CurrentMoneyPerHit() const;
  // Swerves and tilts the car and brings it back; nothing in the game calls it.
  void Evade();

  bool IsTappedEffectsActive() const { return _isTappedPsActive; }

  void Inject(engine::InjectionContainer& c) override;
  void OnStart() override;
  void OnUpdate(float deltaTime) override;

 private:
  void CollectCarBodies(engine::SceneNode& node);
  void FindWeaponUpgrade(engine::SceneNode& node);
  void StartBodyShake();
  void ClearFlyTweens();
  Upgrades::CarBodyMarker* FindFlyingBody() const;
  void FlyUp();
  void FlyDown();

  engine::Handle<PlayerDataHolder> dataHolder;  // received, not read
  const SO::PlayerActionsConfig* config = nullptr;
  engine::Handle<Levels::Road> road;  // received, not read
  engine::Handle<InputCatcher> inputCatcher;

  engine::Vec3 _startPosition{0.f};
  engine::Vec3 _startRotation{0.f};
  engine::TweenHandle _evadeMoveTween;
  engine::TweenHandle _evadeRotateTween;
  bool _isTappedPsActive = false;
  std::vector<engine::Handle<Upgrades::CarBodyMarker>> _carBodyMarkers;
  float _carBodyShakeForce = 0.f;
  std::vector<engine::TweenHandle> _shakeTweens;
  std::vector<engine::TweenHandle> _flyTweens;
  // The weapon upgrade below the car, as the mount it is to the car, and its node's liveness.
  IWeaponMount* _weaponUpgrade = nullptr;
  engine::Handle<engine::Component> _weaponUpgradeComponent;
  IWeaponMount* WeaponMount() const;
};

}  // namespace Plugins::Code::User
