#include "game/ui/MoneyView.h"

#include "engine/di/InjectionContainer.h"
#include "engine/ui/TextLabel.h"
#include "game/player/PlayerDataHolder.h"
#include "game/base/NumberFormat.h"

namespace Plugins::Code::UI {

void MoneyView::Inject(engine::InjectionContainer& c) { playerDataHolder = c.Resolve<User::PlayerDataHolder>(); }

void MoneyView::OnStart() {
  playerDataHolder->OnMoneyChanged.Add(this, &MoneyView::ShowMoney);
  ShowMoney(playerDataHolder->PlayerData().Money);
}

void MoneyView::ShowMoney(float money) {
  if (engine::TextLabel* label = moneyPlace.Get()) label->SetText(NumberFormat::Total(money));
}

}  // namespace Plugins::Code::UI
