// Marks one body of the player's car: where its wheels sit, and whether and how it lifts the
// car while the player taps. The car upgrade switches bodies on and off with the car level.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/tween/Ease.h"

namespace engine {
class SceneNode;
}

namespace Plugins::Code::User::Upgrades {

class CarBodyMarker final : public engine::Component {
 public:
  // Authored.
  engine::Handle<engine::SceneNode> wheelPointLeft;
  engine::Handle<engine::SceneNode> wheelPointRight;
  bool flyOnTap = false;
  engine::Vec3 flyOffset{0.f};
  float flyTime = 0.f;
  engine::EaseKind flyEase = engine::EaseKind::OutBack;

  engine::SceneNode* WheelPointLeft() const { return wheelPointLeft.Get(); }
  engine::SceneNode* WheelPointRight() const { return wheelPointRight.Get(); }
  bool FlyOnTap() const { return flyOnTap; }
  engine::Vec3 FlyOffset() const { return flyOffset; }
  float FlyTime() const { return flyTime; }
  engine::EaseKind FlyEase() const { return flyEase; }
};

}  // namespace Plugins::Code::User::Upgrades
