#include "game/player/InputCatcher.h"

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/di/InjectionContainer.h"
#include "engine/platform/HapticFeedback.h"
#include "game/player/InputCatcherConfig.h"

#include <cmath>

namespace Plugins::Code::User {

void InputCatcher::Inject(engine::InjectionContainer& c) {
  config = &c.Resolve<SO::InputCatcherConfig>();
  Init();
}

void InputCatcher::Init() {
  _bonus = 1.f;
  _notTapTime = 0.f;
  OnNoTap.Clear();
  OnTap.Clear();
}

float InputCatcher::Bonus() {
  // The ceiling is applied last: with maxBonus below 1 every read returns maxBonus.
  if (!(_bonus > 1.f)) _bonus = 1.f;
  if (_bonus >= config->MAXBonus()) _bonus = config->MAXBonus();
  return _bonus;
}

void InputCatcher::SetBonus(float value) {
  _bonus = std::fmax(value, 1.f);
  if (_bonus >= config->MAXBonus()) _bonus = config->MAXBonus();
}

void InputCatcher::OnPointerClick(const engine::PointerEvent&) {
  SetBonus(Bonus() + config->TapBonusIncrease());
  _notTapTime = 0.f;
  _delayBetweenTaps = 0.f;
  _isTapping = true;
  OnTap.Raise();
  GetScene().Service<engine::HapticFeedback>().PlayMediumImpact();
  // A debug line: it comes with every tap (thousands an hour), so only --verbose shows it.
  engine::Log::Debug("Tap!");
}

void InputCatcher::OnUpdate(float deltaTime) {
  // The drain is a fixed step per frame, not per second: it runs also while time is frozen.
  if (!_isTapping) SetBonus(Bonus() - config->BonusDropSpeed());
  _notTapTime += deltaTime;
  _delayBetweenTaps += deltaTime;
  if (_delayBetweenTaps >= config->DelayBetweenTapsToDropBonus() && _isTapping) _isTapping = false;
  if (_notTapTime >= config->NotTapTimeToEnemyOvertake()) {
    OnNoTap.Raise();
    _notTapTime = 0.f;
  }
}

}  // namespace Plugins::Code::User
