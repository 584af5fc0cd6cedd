#include "game/ui/BuyDetailButton.h"

namespace Plugins::Code::UI {

void BuyDetailButton::Inject(engine::InjectionContainer&) {}
void BuyDetailButton::OnStart() {}
bool BuyDetailButton::HasEnoughMoney() const { return false; }
void BuyDetailButton::UpdatePriceText() {}
void BuyDetailButton::UpdateButton(float) {}
void BuyDetailButton::TryBuyDetail() {}

}  // namespace Plugins::Code::UI
