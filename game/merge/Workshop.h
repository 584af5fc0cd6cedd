// The workshop's rules in one place: buying a part, storing one in the box and taking one out.
// The buy button and the box panel's entries only show the state and forward the presses
// here; each change of money, price, board and box goes through the progress holder at once.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameEvent.h"
#include "engine/core/Object.h"

namespace engine {
class InjectionContainer;
}
namespace Plugins::Code::User {
class PlayerDataHolder;
}
namespace Plugins::Code::User::Upgrades {
class WorkshopProgress;
}

namespace Plugins::Code::Merge {

class Detail;
class DetailBox;
class DetailGrid;

class Workshop : public engine::Component {
 public:
  bool HasEnoughMoney() const;
  // A complete workshop sells nothing: no part would be of any use.
  bool SellsParts() const;
  // Money for the price, a free cell, and parts still of use.
  bool CanBuy() const;
  // Pays the price, raises the next price and puts a first-level part on the board; false,
  // and nothing changes, when CanBuy does not hold.
  bool Buy();
  // Keeps a part from the board in the box (recorded), freeing its cell.
  void Store(Detail& detail);
  // Puts a part of `level` from the box back on the board and takes it off the record's box
  // list; false, and nothing changes, without a free cell.
  bool TakeOut(int level);

  // Raised after a purchase: paid, the next price raised, the part on the board.
  engine::GameEvent<> OnBought;

  void Inject(engine::InjectionContainer& c) override;

 private:
  engine::Handle<DetailGrid> detailGrid;
  engine::Handle<DetailBox> detailBox;
  engine::Handle<User::PlayerDataHolder> playerDataHolder;
  engine::Handle<User::Upgrades::WorkshopProgress> workshopProgress;
};

}  // namespace Plugins::Code::Merge
