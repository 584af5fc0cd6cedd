/*
 * Converts between grid cells and world points through the node's transform.
 */
#include "engine/view/CellLayout.h"

#include "engine/core/SceneNode.h"

#include <cmath>

namespace engine {

Vec3 CellLayout::GetCellCenterWorld(Vec3i cell) const {
  const Vec3 pitch = cellSize + cellGap;
  const Vec3 local = Vec3(cell) * pitch + cellSize * 0.5f;
  return Node().TransformPoint(local);
}

Vec3i CellLayout::WorldToCell(Vec3 world) const {
  const Vec3 local = Node().InverseTransformPoint(world);
  const Vec3 pitch = cellSize + cellGap;
  // Floor keeps negatives apart: -0.5 at pitch 1 gives cell -1, where a cast gives 0. A zero pitch
  // yields 0 instead of dividing.
  auto axis = [](float v, float p) { return p != 0.f ? static_cast<int>(std::floor(v / p)) : 0; };
  return {axis(local.x, pitch.x), axis(local.y, pitch.y), axis(local.z, pitch.z)};
}

}  // namespace engine
