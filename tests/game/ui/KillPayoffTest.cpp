// A kill's payoff on the real scene: the money is the record's at once, while the counter
// shows it arrive with the coins, never running ahead and never ending short of the total,
// even when more money comes in during the count.
#include "engine/core/Scene.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UIImage.h"
#include "game/storage/PlayerData.h"
#include "game/player/PlayerDataHolder.h"
#include "game/road/Road.h"
#include "game/ui/FlyMoney.h"
#include "game/ui/FlyMoneyViewManager.h"
#include "game/ui/KillPayoff.h"
#include "game/ui/MoneyView.h"
#include "game/base/NumberFormat.h"
#include "tests/game/CombatTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>

namespace {

using Plugins::Code::UI::KillPayoff;
using Plugins::Code::UI::MoneyView;
using Plugins::Code::UI::NumberFormat;
using testing_support::GameSceneFixture;

float Shown(MoneyView& view) { return std::stof(view.moneyPlace->Text()); }

int CoinsUp(const KillPayoff& payoff) {
  int up = 0;
  for (const auto& c : payoff.coins) up += c->Node().ActiveInHierarchy() ? 1 : 0;
  return up;
}

TEST(KillPayoff, TheCounterCountsUpWithTheCoinsToTheWholeTotal) {
  GameSceneFixture game;
  game.Step();
  auto& scene = game.Scene();
  auto& payoff = *scene.FindComponent<KillPayoff>();
  auto& view = *scene.FindComponent<MoneyView>();
  auto& money = *scene.FindComponent<Plugins::Code::User::PlayerDataHolder>();
  auto& flyMoney = *scene.FindComponent<Plugins::Code::UI::FlyMoneyViewManager>();
  // The weapon shoots at an enemy once it has driven onto the road.
  auto& road = *scene.FindComponent<Plugins::Code::Levels::Road>();
  ASSERT_TRUE(game.RunUntil([&] { return road.Enemies() && !road.Enemies()->empty(); }, 60 * 3));
  const float before = money.PlayerData().Money;

  combat_test::Kill(*road.Enemies()->front());
  const float total = money.PlayerData().Money;
  ASSERT_GT(total, before) << "the kill pays at once, whatever the view shows";
  EXPECT_EQ(payoff.Paid(), 1);
  // The reward is the large callout's, not a small pop-up's too.
  ASSERT_NE(flyMoney.LastShown(), nullptr);
  EXPECT_FALSE(flyMoney.LastShown()->Node().ActiveSelf());
  game.Step();
  EXPECT_EQ(CoinsUp(payoff), static_cast<int>(payoff.coins.size()));
  EXPECT_EQ(Shown(view), before) << "the counter waits for the first coin";

  // More money during the count only moves where it ends.
  game.RunSeconds(payoff.scatterTime + payoff.flightTime * 0.5f);
  flyMoney.AddMoneyAndShow(500.f);
  ASSERT_TRUE(view.IsCounting());
  float last = Shown(view);
  std::set<std::string> numbers{view.moneyPlace->Text()};
  while (view.IsCounting()) {
    game.Step();
    EXPECT_GE(Shown(view), last) << "a count never goes back";
    last = Shown(view);
    numbers.insert(view.moneyPlace->Text());
  }
  // Each number is a text drawn anew: a count shows a few, however large the reward.
  EXPECT_LE(numbers.size(), static_cast<size_t>(payoff.countSteps + 2));
  EXPECT_EQ(view.moneyPlace->Text(), NumberFormat::ShortMoney(std::floor(total + 500.0)));
  game.RunSeconds(0.5f);
  EXPECT_EQ(CoinsUp(payoff), 0) << "every coin landed";
}

}  // namespace
