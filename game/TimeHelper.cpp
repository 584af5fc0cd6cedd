#include "game/TimeHelper.h"

#include "engine/core/Scene.h"
#include "engine/platform/Keyboard.h"

namespace Plugins::Code {

void TimeHelper::OnUpdate(float) {
  auto& keyboard = GetScene().Service<engine::Keyboard>();
  auto& time = GetScene().Time();
  // Independent tests in this order: with several keys down in one frame the last one wins.
  if (keyboard.WasPressedThisFrame(engine::Key::Q)) time.SetTimeScale(1.f);
  if (keyboard.WasPressedThisFrame(engine::Key::W)) time.SetTimeScale(2.f);
  if (keyboard.WasPressedThisFrame(engine::Key::E)) time.SetTimeScale(5.f);
  if (keyboard.WasPressedThisFrame(engine::Key::R)) time.SetTimeScale(10.f);
}

}  // namespace Plugins::Code
