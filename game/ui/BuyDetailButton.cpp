/*
 * Sells a first-level detail at the current price and keeps the button in step with the player's
 * money, the free cells and the workshop's completion. A change in any of the three arrives as an
 * event and ends in the same update, which reads all the conditions afresh. A press takes the
 * money first, then updates the cost, and only then asks the grid for the piece.
 */
#include "game/ui/BuyDetailButton.h"

#include "engine/core/SceneNode.h"
#include "engine/di/InjectionContainer.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UIButton.h"
#include "game/merge/DetailGrid.h"
#include "game/player/PlayerDataHolder.h"
#include "game/upgrades/WorkshopProgress.h"

#include <string>

namespace Plugins::Code::UI {

void BuyDetailButton::Inject(engine::InjectionContainer& c) {
  detailGrid = c.Resolve<Merge::DetailGrid>();
  playerDataHolder = c.Resolve<User::PlayerDataHolder>();
  workshopProgress = c.Resolve<User::Upgrades::WorkshopProgress>();
}

void BuyDetailButton::OnStart() {
  playerDataHolder->OnMoneyChanged.Add(this, &BuyDetailButton::UpdateButton);
  if (button) button->OnClick.Add(this, &BuyDetailButton::TryBuyDetail);
  detailGrid->FreeSlotsChanged.Add(this, &BuyDetailButton::FreeSlotsChanged);
  workshopProgress->OnCompleted.Add(this, &BuyDetailButton::WorkshopCompleted);
  // The events tell only of later changes, so the starting state is drawn here, including that of
  // a workshop already complete.
  ShowCompleteState();
  UpdatePriceText();
  UpdateButton(playerDataHolder->PlayerData().Money);
}

bool BuyDetailButton::HasEnoughMoney() const {
  const auto& data = playerDataHolder->PlayerData();
  // Money equal to the price is enough: 50 buys at a price of 50, 49 does not.
  return data.Money >= static_cast<float>(data.CurrentDetailPrice);
}

bool BuyDetailButton::Complete() const { return workshopProgress && workshopProgress->IsComplete(); }

void BuyDetailButton::UpdatePriceText() {
  if (text) text->SetText(std::to_string(playerDataHolder->PlayerData().CurrentDetailPrice));
}

void BuyDetailButton::ShowCompleteState() {
  const bool done = Complete();
  for (const auto& node : hiddenWhenComplete)
    if (node) node->SetActive(!done);
  if (complete) complete->SetActive(done);
}

// A complete workshop sells nothing: every detail would be of no use.
void BuyDetailButton::UpdateButton(float) {
  // The amount passed in is ignored, so callers with other news, such as a change in free cells,
  // can use this too.
  if (button) button->SetInteractable(HasEnoughMoney() && detailGrid->FreeSlotsCount() > 0 && !Complete());
}

void BuyDetailButton::WorkshopCompleted() {
  ShowCompleteState();
  UpdateButton(playerDataHolder->PlayerData().Money);
}

void BuyDetailButton::FreeSlotsChanged(int) { UpdateButton(playerDataHolder->PlayerData().Money); }

// The button is not interactable while the board is full, so no free cell is checked here.
void BuyDetailButton::TryBuyDetail() {
  if (!HasEnoughMoney() || Complete()) return;
  // Paid before AddDetailsCost, so a cost changed there applies to the next purchase, not this
  // one.
  playerDataHolder->RemoveMoney(playerDataHolder->PlayerData().CurrentDetailPrice, true);
  playerDataHolder->AddDetailsCost(true);
  detailGrid->CreateDetailFirstLevel();
  UpdatePriceText();
  // Raised last: listeners run once the payment is made and the label rewritten.
  OnBought.Raise();
}

}  // namespace Plugins::Code::UI
