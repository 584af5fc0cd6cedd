#include "game/merge/Slot.h"

#include "engine/core/SceneNode.h"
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

bool Slot::IsFree() const {
  Merge::Detail* d = _detail.Get();
  return d == nullptr || d->IsPendingDestroy() || d->Node().IsPendingDestroy();
}

}  // namespace Plugins::Code::Merge
