/*
 * Derives a rect's screen extent from its node's transform, and places anchored rects by writing
 * the node's local position, on enable or on request.
 */
#include "engine/ui/UIRect.h"

#include "engine/core/SceneNode.h"
#include "engine/ui/Canvas.h"

#include <algorithm>

namespace engine {

ScreenRect UIRect::GetScreenRect() const {
  const SceneNode& node = Node();
  const Vec3 p = node.Position();
  const Vec3 scale = node.LossyScale();
  const Vec2 extent(size.x * scale.x, size.y * scale.y);
  // With pivot (0.5, 0.5), extent (100, 40) and position (200, 100), the corners are (150, 80) and
  // (250, 120).
  const Vec2 a = Vec2(p) - pivot * extent;
  const Vec2 b = a + extent;
  // A mirrored node (negative scale) still has a well-formed rectangle.
  return ScreenRect{glm::min(a, b), glm::max(a, b)};
}

void UIRect::ApplyAnchor() {
  if (!anchored) return;
  SceneNode* parent = Node().Parent();
  if (!parent) return;
  const Canvas* canvas = parent->GetComponent<Canvas>();
  if (!canvas || canvas->mode != Canvas::Mode::Screen || canvas->IsNested()) return;
  const Vec2 area = canvas->ReferenceSize();
  Vec2 local;
  if (stretch) {
    size = area;
    local = pivot * area;
  } else if (anchorBox) {
    const Vec2 lo = anchorMin * area + offsetMin;
    const Vec2 hi = anchorMax * area + offsetMax;
    // Offsets that cross would make the size negative; it stops at zero instead.
    size = glm::max(hi - lo, Vec2(0.f));
    local = lo + pivot * size;
  } else {
    local = anchor * area + anchoredPosition;
  }
  // Only x and y are anchored; the authored depth stays.
  Node().SetLocalPosition(Vec3(local, Node().LocalPosition().z));
}

void UIRect::OnEnable() { ApplyAnchor(); }

}  // namespace engine
