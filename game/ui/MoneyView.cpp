#include "game/ui/MoneyView.h"

#include "engine/core/Scene.h"
#include "engine/di/InjectionContainer.h"
#include "engine/tween/TweenService.h"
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
  // A count under way ends on the total it reads at each step.
  if (_counting.IsActive()) return;
  if (engine::TextLabel* label = moneyPlace.Get()) label->SetText(NumberFormat::Total(money));
}

void MoneyView::CountUpFrom(float shown, float delay, float time) {
  _counting.Kill();
  engine::TextLabel* label = moneyPlace.Get();
  if (!label || !playerDataHolder) return;
  _countFrom = shown;
  label->SetText(NumberFormat::Total(shown));
  engine::Handle<engine::TextLabel> text(label);
  _counting = GetScene()
                  .Service<engine::TweenService>()
                  .To(*this, [] { return 0.f; },
                      [this, text](float t) {
                        const float total = playerDataHolder->PlayerData().Money;
                        if (engine::TextLabel* l = text.Get()) l->SetText(NumberFormat::Total(_countFrom + (total - _countFrom) * t));
                      },
                      1.f, time)
                  .SetDelay(delay)
                  .SetEase(engine::EaseKind::OutQuad)
                  .OnComplete([this] { ShowMoney(playerDataHolder->PlayerData().Money); });
}

}  // namespace Plugins::Code::UI
