// A UI picture: a sprite tinted by a colour, optionally filled only up to `fillAmount`
// (from the left), as hit-point bars are. Needs a UIRect on the same node for its size.
#pragma once

#include "engine/core/ColorAlpha.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/SpriteAsset.h"

namespace engine {

class UIImage final : public Component, public IColorAlpha {
 public:
  Color color;
  // Multiplied with `color` when drawn: the state colour of a UIButton that targets this
  // image, kept apart so that the authored colour and alpha fades stay untouched.
  Color tint{1.f, 1.f, 1.f, 1.f};
  bool filled = false;

  // What the renderer draws: color times tint.
  Color DrawnColor() const { return Color(color.r * tint.r, color.g * tint.g, color.b * tint.b, color.a * tint.a); }

  const SpriteAsset* Sprite() const { return sprite_; }
  void SetSprite(const SpriteAsset* sprite) { sprite_ = sprite; }
  float FillAmount() const { return fillAmount_; }
  // Clamped to [0, 1]; NaN counts as 0.
  void SetFillAmount(float amount);

  float Alpha() const override { return color.a; }
  void SetAlpha(float alpha) override { color.a = alpha; }

 private:
  const SpriteAsset* sprite_ = nullptr;
  float fillAmount_ = 1.f;
};

}  // namespace engine
