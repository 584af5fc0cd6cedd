// Turns the player's taps on the road view into the speed bonus: each tap raises it by a step
// up to a ceiling; after a pause it drains back, frame by frame, to exactly 1, the value that
// means "not tapping" to the rest of the game. Needs a UIRect raycast target on its node.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameEvent.h"
#include "engine/ui/PointerEvent.h"

namespace engine {
class InjectionContainer;
}

namespace Plugins::Code::User {

namespace SO {
class InputCatcherConfig;
}

class InputCatcher : public engine::Component, public engine::IPointerClickHandler {
 public:
  // In [1, maxBonus]; the read stores the clamped value back.
  float Bonus();

  // Raised every notTapTimeToEnemyOvertake seconds without a tap.
  engine::GameEvent<> OnNoTap;
  // Raised on every tap.
  engine::GameEvent<> OnTap;

  // The injected method: the container calls it after filling the fields, before any
  // creation step, so the events exist for everyone's creation and start steps.
  void Init();

  void Inject(engine::InjectionContainer& c) override;
  void OnUpdate(float deltaTime) override;
  void OnPointerClick(const engine::PointerEvent& event) override;

 private:
  void SetBonus(float value);

  const SO::InputCatcherConfig* config = nullptr;

  float _bonus = 1.f;
  float _notTapTime = 0.f;
  float _delayBetweenTaps = 0.f;
  bool _isTapping = false;
};

}  // namespace Plugins::Code::User
