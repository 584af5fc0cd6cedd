#include "game/merge/DetailBox.h"

#include "engine/core/Scene.h"
#include "engine/di/InjectionContainer.h"
#include "game/merge/Detail.h"
#include "game/merge/DetailGrid.h"
#include "game/merge/Slot.h"
#include "game/player/PlayerDataHolder.h"

namespace Plugins::Code::Merge {

void DetailBox::Inject(engine::InjectionContainer& c) {
  playerDataHolder = c.Resolve<User::PlayerDataHolder>();
  detailGrid = c.Resolve<DetailGrid>();
}

void DetailBox::OnStart() {
  const auto& stored = playerDataHolder->PlayerData().DetailsInTrash;
  if (!stored) return;
  // Restoring writes nothing: the levels go to the panel as they stand, in one batch, so
  // that they are sorted once.
  OnRestored.Raise(*stored);
}

void DetailBox::AddDetail(Detail& detail, bool saveAddedDetail) {
  AddDetail(detail.Level(), saveAddedDetail);
  // The entry exists before the cell frees, so it hears the free count that follows.
  if (Slot* slot = detail.Slot()) slot->Take();
  GetScene().Destroy(detail.Node());
  OnStored.Raise(detail.Level());
}

void DetailBox::AddDetail(int level, bool saveAddedDetail) {
  if (saveAddedDetail) playerDataHolder->AddDetailInTrash(level, true);
  OnKept.Raise(level);
}

void DetailBox::Empty() { OnEmptied.Raise(); }

void DetailBox::OnPointerClick(const engine::PointerEvent&) {
  // The panel hands details back only onto free cells.
  if (detailGrid->FreeSlotsCount() >= 1) OnOpenAsked.Raise();
}

}  // namespace Plugins::Code::Merge
