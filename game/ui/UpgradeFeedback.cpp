/*
 * Answers a weapon or car upgrade with a particle burst, a flash of light, a callout text and a
 * punch of the matching badge. OnStart subscribes to both upgrade events and records the badges'
 * resting scales; each handler then passes its own node, text and badge state to Show. The burst
 * and flash are shared by both kinds of upgrade, while each badge has its own tween. Parts that
 * are not set are left out one by one.
 */
#include "game/ui/UpgradeFeedback.h"

#include "engine/core/Scene.h"
#include "engine/core/SceneNode.h"
#include "engine/tween/TweenService.h"
#include "engine/view/ParticleEffect.h"
#include "engine/view/SceneCamera.h"
#include "engine/view/SpriteRenderer.h"
#include "game/base/NumberFormat.h"
#include "game/upgrades/CarUpgrade.h"
#include "game/upgrades/WeaponUpgrade.h"

namespace Plugins::Code::UI {

void UpgradeFeedback::OnStart() {
  if (auto* w = weapon.Get()) w->OnUpgraded.Add(this, &UpgradeFeedback::WeaponUp);
  if (auto* c = car.Get()) c->OnUpgraded.Add(this, &UpgradeFeedback::CarUp);
  // The resting scale is read before a punch can change it, because each punch starts from it and
  // returns to it.
  if (weaponBadge) _weaponBadgeScale = weaponBadge->LocalScale();
  if (carBadge) _carBadgeScale = carBadge->LocalScale();
  if (engine::SpriteRenderer* light = flash.Get()) light->Node().SetActive(false);
}

void UpgradeFeedback::WeaponUp(int level) {
  // The text shows one more than the event's level: level 2 is written as 3.
  if (auto* w = weapon.Get())
    Show(w->Node(), NumberFormat::Format(weaponText, level + 1), weaponBadge.Get(), _weaponBadgeScale, _weaponPunch);
}

void UpgradeFeedback::CarUp(int level) {
  if (auto* c = car.Get()) Show(c->Node(), NumberFormat::Format(carText, level + 1), carBadge.Get(), _carBadgeScale, _carPunch);
}

void UpgradeFeedback::Show(engine::SceneNode& stage, const std::string& text, engine::SceneNode* badge, engine::Vec3& badgeScale,
                           engine::TweenHandle& punch) {
  _last = text;
  engine::Scene& scene = GetScene();
  auto& tweens = scene.Service<engine::TweenService>();
  const engine::Vec3 over = stage.Position() + engine::Vec3(0.f, burstHeight, 0.f);
  engine::SceneCamera* camera = engine::SceneCamera::Showing(scene, over);
  engine::Vec3 at = over;
  if (camera) {
    const engine::Vec3 toCamera = camera->Node().Position() - over;
    // Pulls the effect towards the camera, to set it in front of the upgraded object. With the
    // camera 5 units away and `towardCamera` at 1, it ends 4 units from the camera. A camera
    // nearer than that leaves the point as it is, so the effect does not pass behind it.
    if (glm::length(toCamera) > towardCamera) at += glm::normalize(toCamera) * towardCamera;
  }
  if (engine::ParticleEffect* fx = burst.Get()) {
    fx->Node().SetPosition(at);
    fx->Play();
  }
  if (engine::SpriteRenderer* light = flash.Get()) {
    // A second upgrade during a flash restarts it. The old sequence must stop first, or both would
    // drive the scale and alpha of the same light.
    _flash.Kill();
    engine::SceneNode& node = light->Node();
    node.SetActive(true);
    node.SetPosition(at);
    node.SetLocalScale(engine::Vec3(0.2f));
    // The previous fade may have left the alpha at 0, so it is restored before fading again.
    light->SetAlpha(1.f);
    engine::Handle<engine::SceneNode> shown(&node);
    _flash = tweens.Sequence()
                 .Append(tweens.Scale(node, engine::Vec3(flashSize), flashTime).SetEase(engine::EaseKind::OutCubic))
                 .Join(tweens.Fade(*light, *light, 0.f, flashTime).SetEase(engine::EaseKind::InQuad))
                 .OnComplete([shown] {
                   if (engine::SceneNode* n = shown.Get()) n->SetActive(false);
                 });
  }
  // The callout needs a camera to find its screen point, whereas the burst and flash play without
  // one. It is measured from `over`, not from the point pulled towards the camera.
  if (Callouts* texts = callouts.Get(); texts && camera) {
    const engine::Vec3 s = camera->WorldToScreenPoint(over + engine::Vec3(0.f, calloutHeight, 0.f));
    texts->Show(text, engine::Vec2(s), callout, camera);
  }
  if (badge) {
    punch.Kill();
    // Starts from the recorded scale, not the current one, so quick upgrades don't add up. A
    // resting scale of 0.5 with a punch of 1.3 jumps to 0.65 and settles back at 0.5.
    badge->SetLocalScale(badgeScale * badgePunch);
    punch = tweens.Scale(*badge, badgeScale, badgePunchTime).SetEase(engine::EaseKind::OutBack);
  }
}

}  // namespace Plugins::Code::UI
