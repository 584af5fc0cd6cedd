#include "game/merge/Slot.h"

#include "game/merge/Detail.h"

namespace Plugins::Code::Merge {

void Slot::Init(engine::Vec3i gridPosition, engine::Vec3 worldPosition) {
  _gridPosition = gridPosition;
  _worldPosition = worldPosition;
  OnStateChanged.Clear();
}

void Slot::Put(Merge::Detail& detail) {
  _detail = engine::Handle<Merge::Detail>(&detail);
  detail.SetSlot(*this);
  OnStateChanged.Raise(*this);
}

void Slot::Take() {
  _detail.Reset();
  OnStateChanged.Raise(*this);
}

// A detail whose destruction is pending still occupies its cell until it is taken: a merge
// destroys both details before taking the two cells, and the free counts it reports depend
// on that.
bool Slot::IsFree() const { return _detail.Get() == nullptr; }

}  // namespace Plugins::Code::Merge
