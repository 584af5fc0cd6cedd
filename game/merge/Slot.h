// One cell of the merge board: where a detail stands and which detail it holds. A plain
// object owned by the DetailGrid, living as long as the grid.
#pragma once

#include "engine/core/GameEvent.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace Plugins::Code::Merge {

class Detail;

class Slot {
 public:
  Slot() = default;
  Slot(const Slot&) = delete;
  Slot& operator=(const Slot&) = delete;

  // Stores the cell and its centre and creates a fresh OnStateChanged.
  void Init(engine::Vec3i gridPosition, engine::Vec3 worldPosition);
  // Holds `detail` from now on and moves it to this cell (leaving its previous cell).
  void Put(Merge::Detail& detail);
  // Holds nothing from now on; the detail itself is not touched.
  void Take();

  // The detail in this cell, or null (also once that detail has been destroyed).
  Merge::Detail* Detail() const { return _detail.Get(); }
  engine::Vec3i GridPosition() const { return _gridPosition; }
  engine::Vec3 WorldPosition() const { return _worldPosition; }
  // Free when no detail is held or the held detail has been destroyed.
  bool IsFree() const;
  // Open cells take new, dropped and merged details; a closed cell takes nothing. Set by the
  // grid, which opens every cell that holds a saved detail.
  bool IsOpen() const { return _open; }
  void SetOpen(bool open) { _open = open; }

  // Raised with the slot itself after every Put and every Take.
  engine::GameEvent<Slot&> OnStateChanged;

 private:
  engine::Handle<Merge::Detail> _detail;
  engine::Vec3i _gridPosition{0};
  engine::Vec3 _worldPosition{0.f};
  bool _open = true;
};

}  // namespace Plugins::Code::Merge
