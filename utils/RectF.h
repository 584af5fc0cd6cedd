// An axis-aligned rectangle of floats: minimum corner and size. Its maximum is the minimum
// plus the size, its centre the minimum plus half the size.
#pragma once

#include "engine/core/Math.h"

namespace Plugins::VantoUtils {

struct RectF {
  float x = 0.f;  // x minimum
  float y = 0.f;  // y minimum
  float width = 0.f;
  float height = 0.f;

  constexpr RectF() = default;
  constexpr RectF(float xMin, float yMin, float w, float h) : x(xMin), y(yMin), width(w), height(h) {}
  // The rectangle of `size` whose centre is `center`.
  static constexpr RectF Centered(engine::Vec2 center, engine::Vec2 size) {
    return RectF(center.x - size.x * 0.5f, center.y - size.y * 0.5f, size.x, size.y);
  }

  constexpr float XMin() const { return x; }
  constexpr float YMin() const { return y; }
  constexpr float XMax() const { return x + width; }
  constexpr float YMax() const { return y + height; }
  engine::Vec2 Min() const { return engine::Vec2(x, y); }
  engine::Vec2 Max() const { return engine::Vec2(XMax(), YMax()); }
  engine::Vec2 Size() const { return engine::Vec2(width, height); }
  engine::Vec2 Center() const { return engine::Vec2(x + width * 0.5f, y + height * 0.5f); }
  // Both edges included.
  bool Contains(engine::Vec2 p) const { return p.x >= x && p.x <= XMax() && p.y >= y && p.y <= YMax(); }

  friend constexpr bool operator==(const RectF&, const RectF&) = default;
};

}  // namespace Plugins::VantoUtils
