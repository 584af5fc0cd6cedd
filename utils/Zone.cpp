#include "utils/Zone.h"

#include "engine/core/Random.h"
#include "engine/core/SceneNode.h"
#include "utils/GizmosExt.h"

namespace Plugins::VantoUtils {

engine::Vec2 Zone::RandomPosition() const {
  // Two statements: the draw order is part of the contract (seeded runs repeat).
  const float x = engine::Random::Range(rectangle.XMin(), rectangle.XMax());
  const float y = engine::Random::Range(rectangle.YMin(), rectangle.YMax());
  return engine::Vec2(x, y);
}

void Zone::DrawGizmos() {
  const engine::Vec3 p = Node().Position();
  rectangle = RectF::Centered(engine::Vec2(p.x, p.y), Size());
  GizmosExt::SetColor(editorColor);
  GizmosExt::DrawRect(rectangle);
}

}  // namespace Plugins::VantoUtils
