// How an upgrade answers: the new weapon or car stage shows in a flash of light and a burst,
// its level is called out over the car ("WEAPON Lv.4"), and its badge in the top bar punches.
// A view only: the stage shown is the upgrade's own.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/tween/Tween.h"
#include "game/ui/Callouts.h"

#include <string>

namespace engine {
class ParticleEffect;
class SceneNode;
class SpriteRenderer;
}  // namespace engine
namespace Plugins::Code::User::Upgrades {
class CarUpgrade;
class WeaponUpgrade;
}  // namespace Plugins::Code::User::Upgrades

namespace Plugins::Code::UI {

class UpgradeFeedback : public engine::Component {
 public:
  // Authored.
  engine::Handle<User::Upgrades::WeaponUpgrade> weapon;
  engine::Handle<User::Upgrades::CarUpgrade> car;
  engine::Handle<engine::SceneNode> weaponBadge;
  engine::Handle<engine::SceneNode> carBadge;
  engine::Handle<Callouts> callouts;
  engine::Handle<engine::ParticleEffect> burst;  // in the world
  float burstHeight = 0.6f;                      // over the stage's origin, world units
  // Towards the camera from there, world units: the light is seen in front of the body it
  // comes from, not inside it.
  float towardCamera = 1.2f;
  engine::Handle<engine::SpriteRenderer> flash;  // in the world, hidden between upgrades
  float flashSize = 2.6f;
  float flashTime = 0.35f;
  CalloutStyle callout;
  float calloutHeight = 0.9f;  // over the burst, world units
  std::string weaponText = "WEAPON Lv.{0}";
  std::string carText = "CAR Lv.{0}";
  float badgePunch = 1.3f;
  float badgePunchTime = 0.35f;

  // What the last upgrade called out (a test's handle on it).
  const std::string& LastCallout() const { return _last; }

  void OnStart() override;

 private:
  void WeaponUp(int level);
  void CarUp(int level);
  void Show(engine::SceneNode& stage, const std::string& text, engine::SceneNode* badge, engine::Vec3& badgeScale,
            engine::TweenHandle& punch);

  std::string _last;
  engine::Vec3 _weaponBadgeScale{1.f}, _carBadgeScale{1.f};
  engine::TweenHandle _flash, _weaponPunch, _carPunch;
};

}  // namespace Plugins::Code::UI
