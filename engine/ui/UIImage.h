// A UI picture: a sprite tinted by a colour, optionally filled only up to `fillAmount`
// (from the left), as hit-point bars are. Needs a UIRect on the same node for its size.
#pragma once

#include "engine/core/ColorAlpha.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/SpriteAsset.h"

namespace engine {

class UIImage : public Component, public IColorAlpha {
 public:
  Color color;
  bool filled = false;

  const SpriteAsset* Sprite() const { return sprite_; }
  void SetSprite(const SpriteAsset* sprite) { sprite_ = sprite; }
  float FillAmount() const { return fillAmount_; }
  // Clamped to [0, 1].
  void SetFillAmount(float amount);

  float Alpha() const override { return color.a; }
  void SetAlpha(float alpha) override { color.a = alpha; }

 private:
  const SpriteAsset* sprite_ = nullptr;
  float fillAmount_ = 1.f;
};

}  // namespace engine
