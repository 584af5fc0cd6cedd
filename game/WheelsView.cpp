#include "game/WheelsView.h"

#include "engine/core/SceneNode.h"
#include "engine/di/InjectionContainer.h"
#include "game/car/PlayerActionsConfig.h"
#include "game/car/WheelMarker.h"
#include "game/player/InputCatcher.h"

namespace Plugins::Code {

void WheelsView::Inject(engine::InjectionContainer& c) {
  config = &c.Resolve<User::SO::PlayerActionsConfig>();
  inputCatcher = c.Resolve<User::InputCatcher>();
}

// The wheels are gathered once, so a marker added later is not picked up.
void WheelsView::OnCreate() {
  wheels.clear();
  Node().Walk([this](engine::SceneNode& n) {
    if (n.GetComponent<WheelMarker>()) wheels.emplace_back(n);
  });
}

void WheelsView::OnUpdate(float) {
  // Degrees per frame, whatever the frame's duration or the time scale.
  const engine::Vec3 v =
      inputCatcher->Bonus() == 1.f ? config->NonTappedWheelsRotateSpeed() : config->TappedWheelsRotateSpeed();
  // The same speed frame after frame: its turn is worked out when it changes.
  if (v != _turnFor) {
    _turnFor = v;
    _turn = engine::EulerToQuat(v);
  }
  const engine::Quat turn = _turn;
  for (const auto& handle : wheels)
    if (engine::SceneNode* wheel = handle.Get()) wheel->SetRotation(wheel->Rotation() * turn);
}

}  // namespace Plugins::Code
