// Geometry of the unit shapes a MeshRenderer draws: flat-shaded triangle lists (every face
// has its own vertices and normal) inside the cube [-0.5, 0.5]^3, centred on the origin.
// Pure data, so it is tested without a GL context.
#pragma once

#include "engine/core/Math.h"
#include "engine/view/MeshRenderer.h"

#include <vector>

namespace engine {

struct MeshVertex {
  Vec3 position;
  Vec3 normal;
};

class UnitMeshes {
 public:
  // Low-poly: cylinders and cones have kRoundSegments sides, the sphere is a once-subdivided
  // icosahedron. Normals point out of the shape.
  static constexpr int kRoundSegments = 16;
  static std::vector<MeshVertex> Build(MeshShape shape);
};

}  // namespace engine
