/*
 * Keeps the buy button in step with the workshop by listening for changes in money, free slots,
 * completion and reopening. Inject has to run before OnStart, which uses the resolved services
 * without a null check, while the authored handles are tested at each use. Whether the button can
 * be pressed is asked of the workshop again at each refresh, so no answer is stored here.
 */
#include "game/ui/BuyDetailButton.h"

#include "engine/core/SceneNode.h"
#include "engine/di/InjectionContainer.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UIButton.h"
#include "game/base/NumberFormat.h"
#include "game/merge/DetailGrid.h"
#include "game/merge/Workshop.h"
#include "game/player/PlayerDataHolder.h"
#include "game/upgrades/WorkshopProgress.h"

#include <string>

namespace Plugins::Code::UI {

void BuyDetailButton::Inject(engine::InjectionContainer& c) {
  detailGrid = c.Resolve<Merge::DetailGrid>();
  playerDataHolder = c.Resolve<User::PlayerDataHolder>();
  workshopProgress = c.Resolve<User::Upgrades::WorkshopProgress>();
  workshop = c.Resolve<Merge::Workshop>();
}

void BuyDetailButton::OnStart() {
  playerDataHolder->OnMoneyChanged.Add(this, &BuyDetailButton::UpdateButton);
  if (button) button->OnClick.Add(this, &BuyDetailButton::TryBuyDetail);
  detailGrid->FreeSlotsChanged.Add(this, &BuyDetailButton::FreeSlotsChanged);
  workshopProgress->OnCompleted.Add(this, &BuyDetailButton::WorkshopCompleted);
  // A new round: selling again, from the first price.
  workshopProgress->OnReopened.Add([self = engine::Handle<BuyDetailButton>(this)] {
    // Holding a handle instead of a raw pointer lets the callback do nothing once the button is
    // gone.
    if (BuyDetailButton* buy = self.Get()) {
      buy->UpdatePriceText();
      // The completion handler serves reopening too, because it asks the workshop again: with
      // parts on sale, the hidden nodes come back.
      buy->WorkshopCompleted();
    }
  });
  // The events only report later changes, so the starting state is drawn once by hand.
  ShowCompleteState();
  UpdatePriceText();
  UpdateButton(playerDataHolder->PlayerData().Money);
}

bool BuyDetailButton::HasEnoughMoney() const { return workshop->HasEnoughMoney(); }

bool BuyDetailButton::Complete() const { return !workshop->SellsParts(); }

void BuyDetailButton::UpdatePriceText() {
  if (text) text->SetText(NumberFormat::Short(static_cast<double>(playerDataHolder->PlayerData().CurrentDetailPrice)));
}

void BuyDetailButton::ShowCompleteState() {
  const bool done = Complete();
  for (const auto& node : hiddenWhenComplete)
    if (node) node->SetActive(!done);
  if (complete) complete->SetActive(done);
}

// The amount is ignored; the parameter is there to fit the money event.
void BuyDetailButton::UpdateButton(double) {
  if (button) button->SetInteractable(workshop->CanBuy());
}

void BuyDetailButton::WorkshopCompleted() {
  ShowCompleteState();
  UpdateButton(playerDataHolder->PlayerData().Money);
}

void BuyDetailButton::FreeSlotsChanged(int) { UpdateButton(playerDataHolder->PlayerData().Money); }

// The workshop decides; the button shows the new price and passes the moment on.
void BuyDetailButton::TryBuyDetail() {
  if (!workshop->Buy()) return;
  // The label changes before the event, so listeners already find the next price on it.
  UpdatePriceText();
  OnBought.Raise();
}

}  // namespace Plugins::Code::UI
