// Editor drawing aid. This engine has no editor and the renderer draws no gizmos, so
// nothing appears on screen: DrawRect hands a wire box to the sink installed with SetSink
// (a debug overlay or a test) and does nothing at all without one.
#pragma once

#include "engine/core/Math.h"
#include "utils/ColorRGBA.h"
#include "utils/RectF.h"

#include <functional>

namespace Plugins::VantoUtils {

class GizmosExt {
 public:
  struct WireBox {
    engine::Vec3 center{0.f};
    engine::Vec3 size{0.f};
    ColorRGBA color;
  };
  using Sink = std::function<void(const WireBox&)>;

  // Installs the receiver of drawn shapes (empty: none); returns the previous one.
  static Sink SetSink(Sink sink);
  // The colour of the shapes drawn next (white until set).
  static void SetColor(ColorRGBA color);
  static ColorRGBA Color();

  // A wire box centred at (centre x, centre y, 0.01), of size (width, height, 0.01).
  static void DrawRect(const RectF& rect);
};

}  // namespace Plugins::VantoUtils
