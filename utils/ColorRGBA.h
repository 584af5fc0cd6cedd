// A colour of four floats (red, green, blue, alpha), each normally in [0, 1]; the editor
// outline colour of zones.
#pragma once

namespace Plugins::VantoUtils {

struct ColorRGBA {
  float r = 0.f;
  float g = 0.f;
  float b = 0.f;
  float a = 0.f;

  constexpr ColorRGBA() = default;
  constexpr ColorRGBA(float red, float green, float blue, float alpha = 1.f) : r(red), g(green), b(blue), a(alpha) {}
  static constexpr ColorRGBA Green() { return ColorRGBA(0.f, 1.f, 0.f, 1.f); }
  static constexpr ColorRGBA White() { return ColorRGBA(1.f, 1.f, 1.f, 1.f); }

  friend constexpr bool operator==(const ColorRGBA&, const ColorRGBA&) = default;
};

}  // namespace Plugins::VantoUtils
