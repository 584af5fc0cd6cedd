// Maps grid cells to world positions and back, in its node's local space: cell (x, y, z)
// has its centre at ((x + 0.5) * cellSize.x, (y + 0.5) * cellSize.y, (z + 0.5) * cellSize.z)
// plus the gap between cells; a point lies in the cell whose coordinates are the floors.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class CellLayout final : public Component {
 public:
  Vec3 cellSize{1.f, 1.f, 1.f};
  Vec3 cellGap{0.f};

  void SetCellSize(Vec3 size) { cellSize = size; }
  Vec3 CellSize() const { return cellSize; }
  // World position of the centre of `cell`.
  Vec3 GetCellCenterWorld(Vec3i cell) const;
  // The cell containing `world`.
  Vec3i WorldToCell(Vec3 world) const;
};

}  // namespace engine
