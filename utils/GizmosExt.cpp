/*
 * Keeps one sink and one current colour for the whole process, and passes rectangles to that sink
 * as thin wire boxes.
 */
#include "utils/GizmosExt.h"

#include <utility>

namespace Plugins::VantoUtils {
namespace {

struct State {
  GizmosExt::Sink sink;
  ColorRGBA color = ColorRGBA::White();
};

State& Global() {
  // Built on first use, so calls made during static initialisation find it ready.
  static State state;
  return state;
}

}  // namespace

GizmosExt::Sink GizmosExt::SetSink(Sink sink) { return std::exchange(Global().sink, std::move(sink)); }

void GizmosExt::SetColor(ColorRGBA color) { Global().color = color; }

ColorRGBA GizmosExt::Color() { return Global().color; }

void GizmosExt::DrawRect(const RectF& rect) {
  const State& s = Global();
  // Calling an empty std::function would throw std::bad_function_call.
  if (!s.sink) return;
  const engine::Vec2 c = rect.Center();
  s.sink(WireBox{engine::Vec3(c.x, c.y, 0.01f), engine::Vec3(rect.width, rect.height, 0.01f), s.color});
}

}  // namespace Plugins::VantoUtils
