/*
 * Writes the player's money total into a label, either at once on a change or through a timed
 * count run by a tween. Both paths meet in _counting: while it is active, change events are
 * ignored and the count reads the total from the player data at each step. CountUpFrom kills the
 * former count first, so two counts do not write to the label in turns.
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
namespace {

// The counter shows whole coins, rounded down: it never shows a price as affordable before
// the buy button takes it.
std::string Counter(double money) { return NumberFormat::ShortMoney(std::isfinite(money) ? std::floor(money) : money); }

}  // namespace

void MoneyView::Inject(engine::InjectionContainer& c) { playerDataHolder = c.Resolve<User::PlayerDataHolder>(); }

void MoneyView::OnStart() {
  playerDataHolder->OnMoneyChanged.Add(this, &MoneyView::ShowMoney);
  ShowMoney(playerDataHolder->PlayerData().Money);
}

void MoneyView::ShowMoney(double money) {
  // A count under way ends on the total it reads at each step.
  if (_counting.IsActive()) return;
  if (engine::TextLabel* label = moneyPlace.Get()) label->SetText(Counter(money));
}

void MoneyView::CountUpFrom(double shown, float delay, float time, int steps) {
  _counting.Kill();
  engine::TextLabel* label = moneyPlace.Get();
  if (!label || !playerDataHolder) return;
  _countFrom = shown;
  label->SetText(Counter(shown));
  // The tween outlives this call, so it holds a handle and looks the label up again at each step.
  engine::Handle<engine::TextLabel> text(label);
  _counting = GetScene()
                  .Service<engine::TweenService>()
                  .To(*this, [] { return 0.f; },
                      [this, text, steps](float t) {
                        const double total = playerDataHolder->PlayerData().Money;
                        // Rounds progress down to a whole step: with 4 steps, t = 0.6 gives
                        // floor(2.4) / 4 = 0.5. With steps at zero or below the progress is used
                        // as it comes, which also avoids a division by zero.
                        const double step = steps > 0 ? std::floor(static_cast<double>(t) * steps) / steps : t;
                        if (engine::TextLabel* l = text.Get())
                          l->SetText(Counter(_countFrom + (total - _countFrom) * step));
                      },
                      1.f, time)
                  .SetDelay(delay)
                  .SetEase(engine::EaseKind::OutQuad)
                  .OnComplete([this] { ShowMoney(playerDataHolder->PlayerData().Money); });
}

}  // namespace Plugins::Code::UI
