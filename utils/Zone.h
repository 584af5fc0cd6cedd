// A rectangle in the x-y plane that hands out random points inside it. The rectangle is
// stored with the scene: it is refreshed only by the authoring tool's drawing step
// (DrawGizmos), never at run time, so moving the node later does not move the zone.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "utils/ColorRGBA.h"
#include "utils/RectF.h"

namespace Plugins::VantoUtils {

class Zone : public engine::Component {
 public:
  ColorRGBA editorColor = ColorRGBA::Green();
  float width = 0.f;
  float height = 0.f;
  RectF rectangle;  // hidden from the editor's field list; set by DrawGizmos

  RectF Rectangle() const { return rectangle; }
  engine::Vec2 Size() const { return engine::Vec2(width, height); }
  // A uniform point of `rectangle`, edges included: x is drawn first, then y.
  engine::Vec2 RandomPosition() const;

  // The authoring tool's drawing step: stores the rectangle of (width, height) centred on
  // the node's world (x, y) and draws it in editorColor.
  void DrawGizmos();
};

}  // namespace Plugins::VantoUtils
