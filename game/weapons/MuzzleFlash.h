// The flash at a weapon's muzzle: its sprites fade in and out once per shot.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/tween/Tween.h"

#include <vector>

namespace engine {
class SpriteRenderer;
}

namespace Plugins::Code {

class MuzzleFlash : public engine::Component {
 public:
  float time = 0.f;  // authored: length of one flash, half fade-in, half fade-out

  void OnCreate() override;
  // Restarts the flash from the alpha shown now.
  void Flash();

 private:
  std::vector<engine::Handle<engine::SpriteRenderer>> _spriteRenderers;
  engine::TweenHandle _flashTween;
};

}  // namespace Plugins::Code
