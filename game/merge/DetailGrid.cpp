#include "game/merge/DetailGrid.h"

#include "game/merge/Detail.h"
#include "game/merge/Slot.h"

namespace Plugins::Code::Merge {

DetailGrid::DetailGrid() = default;
DetailGrid::~DetailGrid() = default;

int DetailGrid::FreeSlotsCount() const { return 0; }
std::vector<Slot*> DetailGrid::GetNotFreeSlots() const { return {}; }
Slot* DetailGrid::GetSlot(engine::Vec3i) const { return nullptr; }
void DetailGrid::CreateDetailFirstLevel() {}
void DetailGrid::CreateDetailWithLevel(int) {}
void DetailGrid::TryDrop(Detail&) {}
bool DetailGrid::IsOnGrid(engine::Vec3) const { return false; }
bool DetailGrid::IsOnGrid(engine::Vec3i) const { return false; }
engine::Vec3i DetailGrid::GetGridPosition(engine::Vec3) const { return {}; }
bool DetailGrid::HasMoves() const { return true; }
void DetailGrid::Create() {}
void DetailGrid::CreateNoMoves() {}
void DetailGrid::SaveGrid() {}
void DetailGrid::Inject(engine::InjectionContainer&) {}
void DetailGrid::OnCreate() {}
void DetailGrid::OnApplicationQuit() {}
void DetailGrid::CreateDetailsInFreeSlot(int, Slot*) {}
Detail* DetailGrid::CreateDetail(int) { return nullptr; }
void DetailGrid::ValidateGrid() {}
void DetailGrid::OnSlotChanged(Slot&) {}
Slot* DetailGrid::FirstFreeSlot() const { return nullptr; }

}  // namespace Plugins::Code::Merge
