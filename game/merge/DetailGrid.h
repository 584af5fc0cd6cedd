// The merge board: a rectangle of cells in the world, each holding at most one detail. It
// creates details in the first free cell, settles dropped details (merge, move or send back),
// reports the free-cell count and keeps the record's copy of the board up to date.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameEvent.h"
#include "engine/core/Math.h"
#include "engine/di/ObjectTemplate.h"

#include <memory>
#include <optional>
#include <vector>

namespace engine {
class CellLayout;
class InjectionContainer;
class SceneNode;
}  // namespace engine

namespace Plugins::Code::User {
class PlayerDataHolder;
}

namespace Plugins::Code::Merge {

class Detail;
class Slot;

class DetailGrid : public engine::Component {
 public:
  // Authored.
  engine::Vec2i size{0, 0};
  engine::Vec3 cellSize{1.f, 1.f, 1.f};
  engine::ObjectTemplate detailPrefab;  // root carries a Detail
  engine::Handle<engine::SceneNode> detailHolder;
  int creatDetailLevel = 1;  // 1-based level of the authoring command Create
  // The workshop grows with the car: entry c is the number of open cells at car level c (the
  // last entry holds for higher levels); empty keeps every cell open. Cells open in the order
  // of `openOrder` ((x, z) cells; the cells it leaves out follow in slot order).
  std::vector<int> openCellsByCarLevel;
  std::vector<engine::Vec2i> openOrder;

  DetailGrid();
  ~DetailGrid() override;

  // Raised with FreeSlotsCount() after every change of any slot.
  engine::GameEvent<int> FreeSlotsChanged;
  // Raised with every detail the board makes, once it stands in its cell: bought, granted,
  // taken from the box, made by a merge, or rebuilt from the record at creation.
  engine::GameEvent<Detail&> OnDetailCreated;
  // Raised with the new detail after two equal details merged into it.
  engine::GameEvent<Detail&> OnMerged;
  // Raised with OpenSlotsCount() when cells opened (the car reached a bigger stage).
  engine::GameEvent<int> OnCellsOpened;

  // Open cells that hold no detail: where new details go.
  int FreeSlotsCount() const;
  int OpenSlotsCount() const { return _openCount; }
  int SlotsCount() const { return size.x * size.y; }
  // The occupied slots, in slot order (x-major).
  std::vector<Slot*> GetNotFreeSlots() const;
  // Every slot, in slot order.
  const std::vector<std::unique_ptr<Slot>>& Slots() const { return _slots; }
  // The slot of `cell`, or null.
  Slot* GetSlot(engine::Vec3i cell) const;
  int MaxLevel() const { return _maxLevel; }

  // Takes every part off the board (destroyed, nothing stored) and closes the cells back to
  // what the record's car level opens (a new round).
  void ClearForNewRound();

  void CreateDetailFirstLevel();
  void CreateDetailWithLevel(int level);
  // Settles a dragged detail at its current world position. False when the board sent it
  // back to its own cell (an unequal or top-level detail there) or found no cell.
  bool TryDrop(Detail& detail);
  bool IsOnGrid(engine::Vec3 position) const;
  bool IsOnGrid(engine::Vec3i cell) const;
  engine::Vec3i GetGridPosition(engine::Vec3 position) const;
  bool HasMoves() const;

  // Authoring commands (never run in play; kept for building test boards).
  void Create();
  void CreateNoMoves();

  // Writes the board into the record now (also done after every cell change and at quit).
  void SaveGrid();

  // Reads the record in OnCreate: the holder loads it first (game/base/ExecutionOrders.h).
  void Inject(engine::InjectionContainer& c) override;
  void OnCreate() override;
  void OnApplicationQuit() override;

 private:
  void CreateDetailsInFreeSlot(int level, Slot* slot);
  Detail* CreateDetail(int level);
  // Puts a new detail into `slot` and tells the listeners.
  void Place(Detail& detail, Slot& slot);
  void ValidateGrid();
  void OnSlotChanged(Slot& slot);
  Slot* FirstFreeSlot() const;
  int OpenCellsFor(int carLevel) const;
  void ApplyOpenCells(int carLevel);
  void OnCarLevelChanged(int carLevel);

  engine::InjectionContainer* container = nullptr;
  engine::Handle<User::PlayerDataHolder> playerDataHolder;

  engine::CellLayout* _grid = nullptr;  // on the grid's own node, lives as long as the grid
  std::vector<std::unique_ptr<Slot>> _slots;
  int _maxLevel = 0;
  int _openCount = 0;
  std::vector<Slot*> _openSequence;  // every slot, in the order cells open
  // While the saved board is being rebuilt, cell changes are not written back.
  bool _loading = false;
};

}  // namespace Plugins::Code::Merge
