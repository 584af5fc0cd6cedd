// The detail box in the world: keeps details dropped on it (their levels go into the record
// at once) and asks for the box panel on a tap while the board has a free cell. The panel
// shows what the box keeps: it listens to OnKept, OnRestored and OnOpenAsked.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameEvent.h"
#include "engine/ui/PointerEvent.h"

namespace engine {
class InjectionContainer;
}

#include <cstdint>
#include <vector>

namespace Plugins::Code::User {
class PlayerDataHolder;
}

namespace Plugins::Code::Merge {

class Detail;
class DetailGrid;

class DetailBox final : public engine::Component, public engine::IPointerClickHandler {
 public:
  // Stores a detail from the board: records its level (when asked), adds a panel entry,
  // frees its cell and destroys it.
  void AddDetail(Detail& detail, bool saveAddedDetail);
  // Stores a level that has no board detail. (Restoring the record hands the whole list to
  // the panel at once instead, so that it is sorted once.)
  void AddDetail(int level, bool saveAddedDetail);

  // Raised with the level after a detail from the board went into the box (recorded, its
  // entry in the panel, its cell free); restoring the record raises nothing.
  engine::GameEvent<int> OnStored;
  // Raised with each level the box takes in (recorded when asked), before a board detail's
  // cell frees, so that the panel's new entry hears the free count that follows.
  engine::GameEvent<int> OnKept;
  // Raised in the start step with the levels of the record, in the order they were stored
  // (restoring writes nothing).
  engine::GameEvent<const std::vector<int32_t>&> OnRestored;
  // Empties the box (a new round): the record's list is the holder's to clear; raises OnEmptied.
  void Empty();
  engine::GameEvent<> OnEmptied;
  // Raised when a tap asks for the panel and the board has a free cell to hand details back to.
  engine::GameEvent<> OnOpenAsked;

  void OnPointerClick(const engine::PointerEvent& event) override;

  void Inject(engine::InjectionContainer& c) override;
  void OnStart() override;

 private:
  engine::Handle<User::PlayerDataHolder> playerDataHolder;
  engine::Handle<DetailGrid> detailGrid;
};

}  // namespace Plugins::Code::Merge
