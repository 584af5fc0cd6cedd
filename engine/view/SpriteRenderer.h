// A flat camera-facing sprite in the world (muzzle flashes, sparks): a coloured disc or
// star of `size` world units whose colour alpha can be faded.
#pragma once

#include "engine/core/ColorAlpha.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

enum class SpriteShape { Disc, Star, Square };

class SpriteRenderer final : public Component, public IColorAlpha {
 public:
  Color color;
  Vec2 size{1.f, 1.f};
  SpriteShape shape = SpriteShape::Disc;
  // Additive sprites brighten what lies behind them (flashes).
  bool additive = true;

  float Alpha() const override { return color.a; }
  void SetAlpha(float alpha) override { color.a = alpha; }
};

}  // namespace engine
