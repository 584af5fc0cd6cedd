// Root of a UI layer. A screen canvas lays its subtree out in screen pixels: its node is
// scaled so that one reference pixel (of a 540 x 960 reference screen) maps to ScaleFactor()
// real pixels, and world positions of its descendants are screen pixels. A world canvas
// (hit-point bars) is drawn in the 3D world at its node's transform, one unit per pixel
// times its node's scale, and takes no pointer input.
//
// Draw order, shared by the renderer and the pointer router: screen canvases by sortOrder,
// equal orders in scene order (depth first); inside a canvas a node draws before its
// children and children in sibling order, so later siblings and children lie on top.
// A canvas below another canvas is placed by its parent like any UI node, draws as a layer
// of its own (by its own sortOrder) and anchors nothing.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

#include <cstdint>
#include <vector>

namespace engine {

class Scene;

// Final: hit tests ask every UI node whether it starts a nested canvas, and a final type is
// found by a plain type comparison (SceneNode::GetComponent).
class Canvas final : public Component {
 public:
  enum class Mode { Screen, World };

  Mode mode = Mode::Screen;
  Vec2 referenceResolution{540.f, 960.f};
  int sortOrder = 0;  // higher draws on top and takes pointer input first
  // World canvases only: drawn after the rest of the world, without testing depth, nearer
  // ones last, so that no model cuts them (level badges on the pieces of a board).
  bool drawOnTop = false;

  // Real pixels per reference pixel: the reference screen fitted inside the real one
  // (min(width / 540, height / 960)); 1 for a world canvas.
  float ScaleFactor() const;
  // Size of this canvas in reference pixels (the real screen divided by ScaleFactor()).
  // Wider than the reference in a landscape window, taller on a long phone.
  Vec2 ReferenceSize() const;
  // True when an ancestor node carries a canvas too.
  bool IsNested() const;

  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnUpdate(float deltaTime) override;
  // Places the canvas and its anchored children for the current screen size.
  void Layout();
  // Layout() when the screen size changed since the last one (the pointer router calls it
  // before hit testing, since input runs before the per-frame steps).
  void LayoutIfScreenChanged();

  // Active and enabled screen canvases of `scene`, in draw order: the last is on top.
  static std::vector<Canvas*> ScreenCanvases(Scene& scene);

 private:
  uint64_t laidOutFor_ = 0;
};

}  // namespace engine
