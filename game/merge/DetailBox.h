// The detail box in the world: keeps details dropped on it (their levels go into the record
// at once) and opens the box panel on a tap while the board has a free cell.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameEvent.h"
#include "engine/ui/PointerEvent.h"

namespace engine {
class InjectionContainer;
}

namespace Plugins::Code::User {
class PlayerDataHolder;
}
namespace Plugins::Code::UI {
class DetailBoxView;
}

namespace Plugins::Code::Merge {

class Detail;
class DetailGrid;

class DetailBox : public engine::Component, public engine::IPointerClickHandler {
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

  void OnPointerClick(const engine::PointerEvent& event) override;

  void Inject(engine::InjectionContainer& c) override;
  void OnStart() override;

 private:
  engine::Handle<User::PlayerDataHolder> playerDataHolder;
  engine::Handle<DetailGrid> detailGrid;
  engine::Handle<UI::DetailBoxView> detailBoxView;
};

}  // namespace Plugins::Code::Merge
