/*
 * Turns the tap bonus into visible motion of the car and answers which weapon fires. OnStart
 * stores the rest pose, gathers the body markers, finds the weapon mount and starts the shakes.
 * OnUpdate then compares the bonus with one flag and, when the state changes, switches the
 * effects, restarts the shakes at another force and lifts or lowers the view. Shakes act on the
 * body nodes, while the fly and evade motions act on the view. Inject has to run before OnStart,
 * which reads the config without a check.
 */
#include "game/car/Player.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/di/InjectionContainer.h"
#include "engine/tween/TweenService.h"
#include "engine/view/ParticleEffect.h"
#include "game/car/CarBodyMarker.h"
#include "game/car/IWeaponMount.h"
#include "game/car/PlayerActionsConfig.h"
#include "game/player/InputCatcher.h"
#include "game/player/PlayerDataHolder.h"
#include "game/road/Road.h"

namespace Plugins::Code::User {

void Player::Inject(engine::InjectionContainer& c) {
  dataHolder = c.Resolve<PlayerDataHolder>();
  config = &c.Resolve<SO::PlayerActionsConfig>();
  road = c.Resolve<Levels::Road>();
  inputCatcher = c.Resolve<InputCatcher>();
}

// The raw interface pointer cannot tell when its object is gone, so the component handle is asked
// first; callers therefore go through here and not through the field.
IWeaponMount* Player::WeaponMount() const { return _weaponUpgradeComponent ? _weaponUpgrade : nullptr; }

Weapons::Weapon* Player::CurrentWeapon() const {
  IWeaponMount* mount = WeaponMount();
  return mount ? mount->CurrentWeapon() : nullptr;
}

float Player::CurrentMoneyPerHit() const {
  IWeaponMount* mount = WeaponMount();
  return mount ? mount->CurrentMoneyPerHit() : 0.f;
}

void Player::OnStart() {
  if (engine::SceneNode* v = view.Get()) {
    // Taken once, at rest. Later motions aim at this position rather than at the current one, so
    // interrupted motions do not add up.
    _startPosition = v->Position();
    _startRotation = v->EulerAngles();
  } else {
    engine::Log::Error("Player '" + Node().Name() + "' has no view: the car will not lift or swerve");
  }
  _carBodyShakeForce = config->CarBodyShakeForce();
  _carBodyMarkers.clear();
  CollectCarBodies(Node());
  FindWeaponUpgrade(Node());
  if (!_weaponUpgrade) engine::Log::Error("Player '" + Node().Name() + "' has no WeaponUpgrade below it");
  StartBodyShake();
}

void Player::CollectCarBodies(engine::SceneNode& node) {
  // Inactive bodies too: the car upgrade switches them on later.
  node.Walk([this](engine::SceneNode& n) {
    if (auto* marker = n.GetComponent<Upgrades::CarBodyMarker>()) _carBodyMarkers.emplace_back(marker);
  });
}

void Player::FindWeaponUpgrade(engine::SceneNode& node) {
  // A found upgrade's subtree is not searched; with several, the last one found stays.
  if (auto* upgrade = node.GetComponent<IWeaponMount>()) {
    _weaponUpgrade = upgrade;
    // A cast across the object: the interface is not itself a component. If it fails, the handle
    // stays empty and WeaponMount returns null.
    _weaponUpgradeComponent = dynamic_cast<engine::Component*>(upgrade);
    return;
  }
  for (size_t i = 0; i < node.ChildCount(); ++i) FindWeaponUpgrade(node.Child(i));
}

void Player::StartBodyShake() {
  // Completing, not just killing: a shake stopped part-way would leave its body off its rest
  // place, the next shake would centre there, and the bodies would wander off the car over a
  // session. Completing an endless shake ends its cycle exactly at the rest place.
  for (auto& tween : _shakeTweens) tween.Kill(true);
  _shakeTweens.clear();
  auto& tweens = GetScene().Service<engine::TweenService>();
  engine::ShakeSettings shake;
  shake.duration = config->CarBodyShakeTime();
  shake.strength = engine::Vec3(_carBodyShakeForce);
  shake.vibrato = 10;
  shake.randomness = 90.f;
  shake.snapping = false;
  shake.fadeOut = true;
  shake.mode = engine::ShakeRandomness::Full;
  for (const auto& handle : _carBodyMarkers) {
    if (Upgrades::CarBodyMarker* marker = handle.Get())
      _shakeTweens.push_back(tweens.ShakePosition(marker->Node(), shake).SetLoops(-1, engine::LoopType::Restart));
  }
}

// The flag lets each branch run once per change. With a bonus going 1, 1.4, 1.2, 1, the car lifts
// at 1.4, does nothing at 1.2 and settles at the final 1. A value below 1 matches neither branch.
void Player::OnUpdate(float) {
  if (inputCatcher->Bonus() == 1.f && _isTappedPsActive) {
    _isTappedPsActive = false;
    for (const auto& effect : tappedParticlesSystems)
      if (effect) effect->Stop();
    // Set before StartBodyShake, which reads the field when it builds the new shakes.
    _carBodyShakeForce = config->CarBodyShakeForce();
    StartBodyShake();
    FlyDown();
  }
  if (inputCatcher->Bonus() > 1.f && !_isTappedPsActive) {
    _isTappedPsActive = true;
    for (const auto& effect : tappedParticlesSystems)
      if (effect) effect->Play();
    _carBodyShakeForce = config->CarBodyShakeTappedForce();
    StartBodyShake();
    FlyUp();
  }
}

// With several candidates, the first in the order the walk gathered them wins.
Upgrades::CarBodyMarker* Player::FindFlyingBody() const {
  // The body's own flag decides; its parents' flags are not looked at.
  for (const auto& handle : _carBodyMarkers) {
    Upgrades::CarBodyMarker* marker = handle.Get();
    if (marker && marker->FlyOnTap() && marker->Node().ActiveSelf()) return marker;
  }
  return nullptr;
}

void Player::ClearFlyTweens() {
  for (auto& tween : _flyTweens) tween.Kill();
  _flyTweens.clear();
}

void Player::FlyUp() {
  Upgrades::CarBodyMarker* body = FindFlyingBody();
  engine::SceneNode* v = view.Get();
  if (!body || !v) return;  // a fly motion already running is left alone
  ClearFlyTweens();
  _flyTweens.push_back(GetScene()
                           .Service<engine::TweenService>()
                           .Move(*v, _startPosition + body->FlyOffset(), body->FlyTime())
                           .SetEase(body->FlyEase()));
}

void Player::FlyDown() {
  // Looked up anew, so after a body switch the descent uses the time and ease of the body active
  // now, not of the one that lifted.
  Upgrades::CarBodyMarker* body = FindFlyingBody();
  // Runs before either null check, so a lift still under way stops even when no flying body is
  // left.
  ClearFlyTweens();
  engine::SceneNode* v = view.Get();
  if (!v) return;
  auto& tweens = GetScene().Service<engine::TweenService>();
  // Without a flying body there is no time to take, so the view returns with zero duration.
  if (!body)
    _flyTweens.push_back(tweens.Move(*v, _startPosition, 0.f));
  else
    _flyTweens.push_back(tweens.Move(*v, _startPosition, body->FlyTime()).SetEase(body->FlyEase()));
}

void Player::Evade() {
  engine::SceneNode* v = view.Get();
  if (!v) return;
  // Half for the way out, half for the way back. With a total of 0.8 s, d is 0.4: the move takes
  // 0.4 + 0.4 and the rotation 0.2 + 0.2 + 0.4, so both end together.
  const float d = config->TimeToEvade() * 0.5f;
  _evadeMoveTween.Kill();
  _evadeRotateTween.Kill();
  auto& tweens = GetScene().Service<engine::TweenService>();

  const engine::Vec3 offset = config->EvadeOffset();
  _evadeMoveTween = tweens.Sequence();
  _evadeMoveTween.Append(tweens.Move(*v, _startPosition + offset, d)).Append(tweens.Move(*v, _startPosition, d));
  _evadeMoveTween.SetEase(evadeEase);

  const float r = engine::Random::Value();
  const engine::Vec3 angle = config->EvadeAngle();
  // Absolute angles, not offsets from the start rotation.
  _evadeRotateTween = tweens.Sequence();
  // One random factor serves both tilts and scales only y, so the second tilt mirrors the first.
  _evadeRotateTween.Append(tweens.Rotate(*v, {angle.x, angle.y * r, angle.z}, d * 0.5f))
      .Append(tweens.Rotate(*v, {-angle.x, -angle.y * r, -angle.z}, d * 0.5f))
      .Append(tweens.Rotate(*v, _startRotation, d));
  _evadeRotateTween.SetEase(evadeEase);
}

}  // namespace Plugins::Code::User
