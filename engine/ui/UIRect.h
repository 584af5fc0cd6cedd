// The rectangle of a UI node, in reference pixels: `size` around the node's position, with
// `pivot` (0..1) saying which point of the rectangle the position is. A direct child of a
// screen canvas may be anchored: its position is then `anchor` (0..1 of the canvas) plus
// `anchoredPosition`, set again whenever the screen size changes and whenever the rect
// becomes active; deeper nodes are placed by their local position relative to their parent.
// An anchored rect that `stretch`es covers the whole canvas instead (tints, input blockers),
// whatever the window's shape. One with an anchor box covers a share of the canvas instead:
// from anchorMin to anchorMax (0..1 of the canvas), moved in by the two offsets (reference
// pixels), so that it keeps covering the same part of any screen (the road view of a taller
// phone).
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

struct ScreenRect {
  Vec2 min{0.f};
  Vec2 max{0.f};
  bool Contains(Vec2 p) const { return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y; }
  Vec2 Center() const { return (min + max) * 0.5f; }
  Vec2 Size() const { return max - min; }
};

// Final: every UI node is asked for its rect in hit tests, and a final type is found by a
// plain type comparison (SceneNode::GetComponent).
class UIRect final : public Component {
 public:
  UIRect() = default;
  explicit UIRect(Vec2 rectSize) : size(rectSize) {}

  Vec2 size{100.f, 100.f};
  Vec2 pivot{0.5f, 0.5f};
  bool anchored = false;
  Vec2 anchor{0.5f, 0.5f};
  Vec2 anchoredPosition{0.f};
  // Anchored only: size becomes the canvas's reference size and the rect covers it.
  bool stretch = false;
  // Anchored only: size and position follow the box below (the pivot stays the authored one).
  bool anchorBox = false;
  Vec2 anchorMin{0.f};
  Vec2 anchorMax{1.f};
  Vec2 offsetMin{0.f};
  Vec2 offsetMax{0.f};
  // Takes pointer input (hit-tested) when true.
  bool raycastTarget = false;

  // The rectangle in screen pixels (node world position, size times the node's world scale;
  // the node's rotation is not taken into account).
  ScreenRect GetScreenRect() const;
  // Places an anchored direct child of a screen canvas now; does nothing otherwise. Call it
  // after changing `anchor` or `anchoredPosition` of an active rect.
  void ApplyAnchor();

  void OnEnable() override;
};

}  // namespace engine
