// Root of a UI layer. A screen canvas lays its subtree out in screen pixels: its node is
// scaled so that one reference pixel (of a 540 x 960 reference screen) maps to ScaleFactor()
// real pixels, and world positions of its descendants are screen pixels. A world canvas
// (hit-point bars) is drawn in the 3D world at its node's transform, one unit per pixel
// times its node's scale, and takes no pointer input.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

#include <cstdint>

namespace engine {

class Canvas : public Component {
 public:
  enum class Mode { Screen, World };

  Mode mode = Mode::Screen;
  Vec2 referenceResolution{540.f, 960.f};
  int sortOrder = 0;  // higher draws on top and takes pointer input first

  // Real pixels per reference pixel: the reference screen fitted inside the real one.
  float ScaleFactor() const;
  // Size of this canvas in reference pixels (the real screen divided by ScaleFactor()).
  Vec2 ReferenceSize() const;

  void OnCreate() override;
  void OnUpdate(float deltaTime) override;
  // Places the canvas and its anchored children for the current screen size.
  void Layout();

 private:
  uint64_t laidOutFor_ = 0;
};

}  // namespace engine
