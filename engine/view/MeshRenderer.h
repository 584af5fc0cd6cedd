// Draws one flat-shaded low-poly shape at its node's transform: a unit shape (1 x 1 x 1,
// centred on the node) scaled by the node. The game's cars, roads and details are built
// from these.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

enum class MeshShape {
  Box,
  Cylinder,  // axis along local y
  Wedge,     // a ramp: full height at -z, zero at +z
  Sphere,
  Cone,      // axis along local y, tip up
  Quad,      // flat on the local x-z plane, facing +y
};

class MeshRenderer final : public Component {
 public:
  MeshRenderer() = default;
  MeshRenderer(MeshShape meshShape, Color meshColor) : shape(meshShape), color(meshColor) {}

  MeshShape shape = MeshShape::Box;
  Color color;
  // Unlit shapes keep their colour whatever the light (lane marks, glowing parts).
  bool unlit = false;
  // 0 to 1: how far the shape is lit up toward a warm white, over its light (a target that
  // would take what the finger holds).
  float highlight = 0.f;
};

}  // namespace engine
