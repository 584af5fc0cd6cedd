// Places the children of its UI node in rows of `columns`, by sibling index: the box panel
// shows its entries in display order this way. Children that are inactive or on their way
// out leave no gap.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

#include <cstdint>

namespace scenes {

class ChildGridLayout : public engine::Component {
 public:
  int columns = 3;
  engine::Vec2 cellSize{120.f, 120.f};  // reference pixels between neighbouring centres
  // Local position of the first cell's centre; rows go down (-y), columns right (+x).
  engine::Vec2 origin{0.f};

  // Local position of the centre of the i-th placed child.
  engine::Vec3 CellPosition(int index) const;
  // Places the children now. Every frame it is done again only when the children changed
  // (a box panel of thousands of entries stands still most of the time).
  void Layout();

  void OnCreate() override { Layout(); }
  void OnUpdate(float) override;

 private:
  uint64_t laidOut_ = 0;
  bool everLaidOut_ = false;
};

}  // namespace scenes
