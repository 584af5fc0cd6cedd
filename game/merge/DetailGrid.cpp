#include "game/merge/DetailGrid.h"

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/di/InjectionContainer.h"
#include "engine/view/CellLayout.h"
#include "game/merge/Detail.h"
#include "game/merge/Slot.h"
#include "game/player/PlayerDataHolder.h"

#include <algorithm>
#include <stdexcept>

namespace Plugins::Code::Merge {

DetailGrid::DetailGrid() = default;
DetailGrid::~DetailGrid() = default;

void DetailGrid::Inject(engine::InjectionContainer& c) {
  container = &c.Resolve<engine::InjectionContainer>();
  playerDataHolder = c.Resolve<User::PlayerDataHolder>();
}

void DetailGrid::OnCreate() {
  FreeSlotsChanged.Clear();
  ValidateGrid();

  const Detail* prototype = detailPrefab ? detailPrefab.Peek<Detail>(GetScene()) : nullptr;
  if (!prototype || prototype->levelToMeshes.empty())
    throw std::runtime_error("DetailGrid '" + Node().Name() + "': detailPrefab '" +
                             (detailPrefab ? detailPrefab.Name() : std::string("<none>")) +
                             "' needs a Detail with at least one level mesh on its root");
  _maxLevel = prototype->MaxLevel();
  // A saved level the content does not have would be an invisible detail that never merges.
  playerDataHolder->KeepDetailLevelsWithin(_maxLevel);

  _slots.clear();
  // The record may lack the list (a stored text without "Details"): an empty board then.
  static const std::vector<User::PlayerData::SlotData> kNone;
  const auto& saved = playerDataHolder->PlayerData().Details;
  const auto& entries = saved ? *saved : kNone;

  // Rebuilding the saved board is not a change worth writing back: the record holds it.
  _loading = true;
  for (int x = 0; x < size.x; ++x) {
    for (int z = 0; z < size.y; ++z) {
      const engine::Vec3i cell(x, 0, z);
      auto slot = std::make_unique<Slot>();
      slot->Init(cell, _grid->GetCellCenterWorld(cell));
      slot->OnStateChanged.Add(this, &DetailGrid::OnSlotChanged);
      // The first entry for a cell counts; entries outside the board match no slot.
      for (const auto& entry : entries) {
        if (entry.GridPosition != cell) continue;
        if (entry.DetailLevel) CreateDetailsInFreeSlot(*entry.DetailLevel, slot.get());
        break;
      }
      _slots.push_back(std::move(slot));
    }
  }
  ApplyOpenCells(playerDataHolder->PlayerData().CarLevel);
  // A save made before the board grew with the car holds parts on cells its stage keeps
  // closed: a padlock under a part, and a board that refuses buying and the box. Every cell
  // that holds a saved part is open from the start.
  for (const auto& slot : _slots)
    if (!slot->IsFree()) slot->SetOpen(true);
  _loading = false;
  playerDataHolder->OnCarLevelChanged.Add(this, &DetailGrid::OnCarLevelChanged);
}

void DetailGrid::ClearForNewRound() {
  for (const auto& slot : _slots) {
    Detail* detail = slot->Detail();
    if (!detail) continue;
    slot->Take();
    GetScene().Destroy(detail->Node());
  }
  for (Slot* slot : _openSequence) slot->SetOpen(false);
  _openCount = 0;
  ApplyOpenCells(playerDataHolder->PlayerData().CarLevel);
  SaveGrid();
  OnCellsOpened.Raise(_openCount);
  FreeSlotsChanged.Raise(FreeSlotsCount());
}

int DetailGrid::OpenCellsFor(int carLevel) const {
  const int all = static_cast<int>(_slots.size());
  if (openCellsByCarLevel.empty()) return all;
  const size_t last = openCellsByCarLevel.size() - 1;
  const size_t at = carLevel < 0 ? 0 : std::min(static_cast<size_t>(carLevel), last);
  return std::clamp(openCellsByCarLevel[at], 0, all);
}

// Cells never close again: a lower count than the board already has (data changed between
// two runs) keeps what is open.
void DetailGrid::ApplyOpenCells(int carLevel) {
  if (_openSequence.empty()) {
    for (const engine::Vec2i& cell : openOrder)
      if (Slot* slot = GetSlot({cell.x, 0, cell.y});
          slot && std::find(_openSequence.begin(), _openSequence.end(), slot) == _openSequence.end())
        _openSequence.push_back(slot);
    for (const auto& slot : _slots)
      if (std::find(_openSequence.begin(), _openSequence.end(), slot.get()) == _openSequence.end())
        _openSequence.push_back(slot.get());
    for (Slot* slot : _openSequence) slot->SetOpen(false);
    _openCount = 0;
  }
  const int want = OpenCellsFor(carLevel);
  for (int i = _openCount; i < want; ++i) _openSequence[static_cast<size_t>(i)]->SetOpen(true);
  _openCount = std::max(_openCount, want);
}

void DetailGrid::OnCarLevelChanged(int carLevel) {
  const int before = _openCount;
  ApplyOpenCells(carLevel);
  if (_openCount == before) return;
  OnCellsOpened.Raise(_openCount);
  FreeSlotsChanged.Raise(FreeSlotsCount());
}

void DetailGrid::OnApplicationQuit() { SaveGrid(); }

void DetailGrid::ValidateGrid() {
  if (!_grid) _grid = Node().GetComponent<engine::CellLayout>();
  if (!_grid) throw std::runtime_error("DetailGrid '" + Node().Name() + "': no CellLayout on its node");
  _grid->SetCellSize(cellSize);
}

void DetailGrid::OnSlotChanged(Slot&) {
  // The board reaches the record with every change, not only at quit: money, price and the
  // box are saved at once, so a run that ends without the quit step would otherwise lose
  // bought details or duplicate boxed ones. The store commits once per frame, so the steps
  // of one operation (the two takes and the put of a merge) land together.
  if (!_loading) SaveGrid();
  FreeSlotsChanged.Raise(FreeSlotsCount());
}

void DetailGrid::SaveGrid() {
  std::vector<User::PlayerData::SlotData> list;
  list.reserve(_slots.size());
  for (const auto& slot : _slots) {
    User::PlayerData::SlotData data;
    data.GridPosition = slot->GridPosition();
    if (Merge::Detail* d = slot->Detail()) data.DetailLevel = d->Level();
    list.push_back(data);
  }
  playerDataHolder->SaveDetailsGrid(std::move(list), true);
}

int DetailGrid::FreeSlotsCount() const {
  int n = 0;
  for (const auto& slot : _slots)
    if (slot->IsFree() && slot->IsOpen()) ++n;
  return n;
}

std::vector<Slot*> DetailGrid::GetNotFreeSlots() const {
  std::vector<Slot*> out;
  for (const auto& slot : _slots)
    if (!slot->IsFree()) out.push_back(slot.get());
  return out;
}

Slot* DetailGrid::GetSlot(engine::Vec3i cell) const {
  for (const auto& slot : _slots)
    if (slot->GridPosition() == cell) return slot.get();
  return nullptr;
}

Slot* DetailGrid::FirstFreeSlot() const {
  for (const auto& slot : _slots)
    if (slot->IsFree() && slot->IsOpen()) return slot.get();
  return nullptr;
}

void DetailGrid::CreateDetailFirstLevel() { CreateDetailsInFreeSlot(0, nullptr); }

void DetailGrid::CreateDetailWithLevel(int level) { CreateDetailsInFreeSlot(level, nullptr); }

void DetailGrid::CreateDetailsInFreeSlot(int level, Slot* slot) {
  if (!slot) slot = FirstFreeSlot();
  if (!slot) return;  // a full board takes nothing; its callers are disabled meanwhile
  Place(*CreateDetail(level), *slot);
}

void DetailGrid::Place(Detail& detail, Slot& slot) {
  slot.Put(detail);
  OnDetailCreated.Raise(detail);
}

Detail* DetailGrid::CreateDetail(int level) {
  Detail& detail = container->Instantiate<Detail>(detailPrefab, detailHolder.Get());
  detail.Init(level);
  return &detail;
}

engine::Vec3i DetailGrid::GetGridPosition(engine::Vec3 position) const {
  engine::Vec3i cell = _grid->WorldToCell(position);
  cell.y = 0;
  return cell;
}

bool DetailGrid::IsOnGrid(engine::Vec3 position) const { return IsOnGrid(_grid->WorldToCell(position)); }

bool DetailGrid::IsOnGrid(engine::Vec3i cell) const {
  return cell.x >= 0 && cell.x <= size.x - 1 && cell.z >= 0 && cell.z <= size.y - 1;
}

bool DetailGrid::TryDrop(Detail& detail) {
  Slot* target = GetSlot(GetGridPosition(detail.Node().Position()));
  if (!target) {
    engine::Log::Error("Slot Null");
    return false;
  }
  // The cells a drop empties and fills reach the record in one save.
  const auto batch = playerDataHolder->BatchSaves();
  Slot* own = detail.Slot();
  if (target == own || (target->IsFree() && target->IsOpen())) {
    target->Put(detail);
    return true;
  }
  Detail* other = target->Detail();
  const int level = detail.Level();
  // A closed cell takes nothing, a merged part neither.
  if (other && target->IsOpen() && other->Level() == level && level < _maxLevel) {
    // Destruction is deferred to the end of the frame, so both details can still be read.
    GetScene().Destroy(detail.Node());
    GetScene().Destroy(other->Node());
    if (own) own->Take();
    target->Take();
    Detail& merged = *CreateDetail(level + 1);
    Place(merged, *target);
    OnMerged.Raise(merged);
    return true;
  }
  if (own) own->Put(detail);
  return false;
}

bool DetailGrid::HasMoves() const {
  if (FreeSlotsCount() > 0) return true;
  for (size_t i = 0; i < _slots.size(); ++i) {
    const Detail* a = _slots[i]->Detail();
    if (!a) continue;
    for (size_t j = i + 1; j < _slots.size(); ++j) {
      const Detail* b = _slots[j]->Detail();
      // Levels only: two details at the highest level count, although they do not merge.
      if (b && a->Level() == b->Level()) return true;
    }
  }
  engine::Log::Info("HasMoves: false");
  return false;
}

void DetailGrid::Create() { CreateDetailsInFreeSlot(creatDetailLevel - 1, nullptr); }

void DetailGrid::CreateNoMoves() {
  for (int level = 0; level <= 5; ++level) CreateDetailsInFreeSlot(level, nullptr);
}

}  // namespace Plugins::Code::Merge
