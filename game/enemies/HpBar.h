// An enemy's hit-point bar: a filled image that drains by a fixed step per hit point.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class UIImage;
}

namespace Plugins::Code::Enemies {

class HpBar final : public engine::Component {
 public:
  engine::Handle<engine::UIImage> image;  // authored full (fill 1)

  void Init(float maxHP);
  // Tweens the fill down by the damage's share over 0.1 s, from the fill shown now; earlier
  // tweens keep running, so quick hits can leave the bar fuller than the hit points say.
  void ShowDamage(float damage);

 private:
  float _step = 0.f;
};

}  // namespace Plugins::Code::Enemies
