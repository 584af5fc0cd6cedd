/*
 * Writes the player's money into a label, either at once on each change or as a stepped count
 * towards the total. OnStart subscribes to the money event and draws the first value, so Inject
 * must have resolved the data holder by then. CountUpFrom starts a tween held in `_counting`;
 * while that is active, ShowMoney returns early and leaves the label to the tween.
 */
#include "game/ui/MoneyView.h"

#include "engine/core/Scene.h"
#include "engine/di/InjectionContainer.h"
#include "engine/tween/TweenService.h"
#include "engine/ui/TextLabel.h"

#include <cmath>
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

void MoneyView::CountUpFrom(float shown, float delay, float time, int steps) {
  // Ends the previous count even when the checks below return early, so two tweens don't write to
  // one label.
  _counting.Kill();
  engine::TextLabel* label = moneyPlace.Get();
  if (!label || !playerDataHolder) return;
  _countFrom = shown;
  label->SetText(NumberFormat::Total(shown));
  engine::Handle<engine::TextLabel> text(label);
  _counting = GetScene()
                  .Service<engine::TweenService>()
                  .To(*this, [] { return 0.f; },
                      [this, text, steps](float t) {
                        const float total = playerDataHolder->PlayerData().Money;
                        // Rounds progress down to a whole step. With 8 steps, t = 0.3 gives
                        // floor(2.4) / 8 = 0.25, so a count from 100 to 200 shows 125. At t = 1
                        // the fraction is 1, the full total. Zero or negative `steps` counts
                        // smoothly.
                        const float step = steps > 0 ? std::floor(t * static_cast<float>(steps)) / static_cast<float>(steps) : t;
                        if (engine::TextLabel* l = text.Get())
                          l->SetText(NumberFormat::Total(_countFrom + (total - _countFrom) * step));
                      },
                      1.f, time)
                  .SetDelay(delay)
                  .SetEase(engine::EaseKind::OutQuad)
                  .OnComplete([this] { ShowMoney(playerDataHolder->PlayerData().Money); });
}

}  // namespace Plugins::Code::UI
