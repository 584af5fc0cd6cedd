/*
 * Lays out active children in a grid, repeating the work when the node's children version differs
 * from the one last recorded.
 */
#include "scenes/ChildGridLayout.h"

#include "engine/core/SceneNode.h"

namespace scenes {

engine::Vec3 ChildGridLayout::CellPosition(int index) const {
  const int cols = columns > 0 ? columns : 1;
  // With three columns, index 4 falls in row 1, column 1: one cell right and one down from the
  // origin.
  const int row = index / cols;
  const int col = index % cols;
  return engine::Vec3(origin.x + col * cellSize.x, origin.y - row * cellSize.y, 0.f);
}

void ChildGridLayout::OnUpdate(float) {
  if (!everLaidOut_ || Node().ChildrenVersion() != laidOut_) Layout();
}

void ChildGridLayout::Layout() {
  everLaidOut_ = true;
  laidOut_ = Node().ChildrenVersion();
  int placed = 0;
  for (const auto& child : Node().Children()) {
    if (!child->ActiveSelf() || child->IsPendingDestroy()) continue;
    child->SetLocalPosition(CellPosition(placed++));
  }
}

}  // namespace scenes
