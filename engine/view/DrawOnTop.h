// Lifts its node's subtree off the world and draws it over everything on screen (the world
// and the screen UI), at a point of the screen and a size of its own: a piece held under the
// finger stays under it, as large as asked, whatever lies in the world where the piece really
// is. The subtree is seen from the way `camera` looks (the one that shows it at rest, so it
// keeps its look) without perspective, with a soft shadow below it. Only the picture moves:
// the node keeps its place in the world for everything else (physics, the game).
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {

class SceneCamera;

class DrawOnTop final : public Component {
 public:
  // Where the node's origin appears, in screen pixels, and how large: screen pixels per world
  // unit of the subtree.
  Vec2 screenPoint{0.f};
  float pixelsPerUnit = 100.f;
  // The view it is seen from; the main camera when unset.
  Handle<SceneCamera> camera;
  // The shadow: a soft dark ellipse of `shadowSize` pixels, `shadowOffset` pixels from the
  // screen point, of strength `shadowAlpha` (0: none).
  Vec2 shadowOffset{0.f};
  Vec2 shadowSize{0.f};
  float shadowAlpha = 0.f;
};

}  // namespace engine
