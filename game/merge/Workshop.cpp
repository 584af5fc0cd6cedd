/*
 * Moves parts and money between the player data, the board and the box. Buy and TakeOut check for
 * a free cell first, then change the board and the record inside one save batch that lasts until
 * they return. Money, price and free cells are read anew on each call.
 */
#include "game/merge/Workshop.h"

#include "engine/di/InjectionContainer.h"
#include "game/merge/DetailBox.h"
#include "game/merge/DetailGrid.h"
#include "game/player/PlayerDataHolder.h"
#include "game/upgrades/WorkshopProgress.h"

namespace Plugins::Code::Merge {

void Workshop::Inject(engine::InjectionContainer& c) {
  detailGrid = c.Resolve<DetailGrid>();
  detailBox = c.Resolve<DetailBox>();
  playerDataHolder = c.Resolve<User::PlayerDataHolder>();
  workshopProgress = c.Resolve<User::Upgrades::WorkshopProgress>();
}

bool Workshop::HasEnoughMoney() const {
  const auto& data = playerDataHolder->PlayerData();
  return data.Money >= static_cast<decltype(data.Money)>(data.CurrentDetailPrice);
}

// Without a workshopProgress parts are still sold.
bool Workshop::SellsParts() const { return !(workshopProgress && workshopProgress->IsComplete()); }

bool Workshop::CanBuy() const { return HasEnoughMoney() && SellsParts() && detailGrid->FreeSlotsCount() > 0; }

bool Workshop::Buy() {
  // A full board would take the money and give nothing.
  if (!CanBuy()) return false;
  // Money, price and the board reach the record in one save.
  const auto batch = playerDataHolder->BatchSaves();
  // Paid before AddDetailsCost, which raises the price read here; the other way round the player
  // would pay the next part's price.
  playerDataHolder->RemoveMoney(playerDataHolder->PlayerData().CurrentDetailPrice, true);
  playerDataHolder->AddDetailsCost(true);
  detailGrid->CreateDetailFirstLevel();
  // Listeners run while the batch is still open.
  OnBought.Raise();
  return true;
}

void Workshop::Store(Detail& detail) { detailBox->AddDetail(detail, true); }

bool Workshop::TakeOut(int level) {
  if (detailGrid->FreeSlotsCount() <= 0) return false;
  const auto batch = playerDataHolder->BatchSaves();  // the board and the box in one save
  detailGrid->CreateDetailWithLevel(level);
  playerDataHolder->RemoveDetailInTrash(level, true);
  return true;
}

}  // namespace Plugins::Code::Merge
