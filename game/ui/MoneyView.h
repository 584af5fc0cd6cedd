// The money counter: shows the player's total in whole coins, abbreviated (NumberFormat::ShortMoney), and follows every change.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/tween/Tween.h"

namespace engine {
class InjectionContainer;
class TextLabel;
}  // namespace engine

namespace Plugins::Code::User {
class PlayerDataHolder;
}

namespace Plugins::Code::UI {

class MoneyView : public engine::Component {
 public:
  engine::Handle<engine::TextLabel> moneyPlace;  // authored

  // For a payoff that brings its money in view (coins flying to the counter): the counter
  // shows `shown` now, waits `delay` seconds, then counts up to the total over `time`
  // (whatever the total is by then) in `steps` even steps. Every change of the total before
  // that only moves where the count ends. Each number shown is a text drawn anew, so a count
  // of a large reward shows a few of them, not every one on the way.
  void CountUpFrom(double shown, float delay, float time, int steps);
  bool IsCounting() const { return _counting.IsActive(); }

  void Inject(engine::InjectionContainer& c) override;
  void OnStart() override;

 private:
  void ShowMoney(double money);

  engine::Handle<User::PlayerDataHolder> playerDataHolder;
  engine::TweenHandle _counting;
  double _countFrom = 0.0;
};

}  // namespace Plugins::Code::UI
