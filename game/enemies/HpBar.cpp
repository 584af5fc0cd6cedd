/*
 * Turns damage into a short fill tween, using the per-point step that Init sets; until then the
 * step is 0 and damage leaves the fill target unchanged.
 */
#include "game/enemies/HpBar.h"

#include "engine/core/Scene.h"
#include "engine/tween/TweenService.h"
#include "engine/ui/UIImage.h"

#include <algorithm>

namespace Plugins::Code::Enemies {

void HpBar::Init(float maxHP) { _step = 1.f / maxHP; }

void HpBar::ShowDamage(float damage) {
  engine::UIImage* bar = image.Get();
  if (!bar) return;
  // With maxHP 50 the step is 0.02, so 10 damage takes a full bar to 0.8; excess damage stops at
  // 0.
  const float to = std::clamp(bar->FillAmount() - _step * damage, 0.f, 1.f);
  engine::Handle<engine::UIImage> target(bar);
  GetScene().Service<engine::TweenService>().To(
      *bar, [target] { return target ? target->FillAmount() : 0.f; },
      [target](float v) {
        if (target) target->SetFillAmount(v);
      },
      to, 0.1f);
}

}  // namespace Plugins::Code::Enemies
