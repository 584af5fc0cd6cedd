// Money feedback on the real scene: every amount pops up at a random point of the area, is
// added to the record and saved at once, and the counter follows the total.
#include "engine/core/Scene.h"
#include "engine/ui/TextLabel.h"
#include "game/player/PlayerDataHolder.h"
#include "game/storage/PlayerData.h"
#include "game/ui/FlyMoney.h"
#include "game/ui/FlyMoneyViewManager.h"
#include "game/ui/MoneyView.h"
#include "tests/game/CombatTestSupport.h"

#include "tests/support/ShippedConfigs.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using combat_test::LiveEnemy;
using Plugins::Code::UI::FlyMoney;
using Plugins::Code::UI::FlyMoneyViewManager;
using testing_support::GameSceneFixture;

// Pop-ups already marked for destruction are left out, so the counts cover only those still alive.
std::vector<FlyMoney*> PopUps(engine::Scene& scene) {
  std::vector<FlyMoney*> out;
  for (auto* p : scene.FindComponents<FlyMoney>())
    if (!p->Node().IsPendingDestroy()) out.push_back(p);
  return out;
}

// A missing view or label gives an empty string, which fails the comparison in the test instead of
// dereferencing null.
std::string Counter(engine::Scene& scene) {
  auto* view = scene.FindComponent<Plugins::Code::UI::MoneyView>();
  return view && view->moneyPlace ? view->moneyPlace->Text() : std::string();
}

TEST(MoneyFeedback, AnAmountPopsUpIsAddedAndSavedAndTheCounterFollows) {
  GameSceneFixture game;
  game.Step();
  auto* manager = game.Scene().FindComponent<FlyMoneyViewManager>();
  ASSERT_NE(manager, nullptr);
  EXPECT_EQ(Counter(game.Scene()), "0$");
  game.Record().Money = 100.f;
  manager->AddMoneyAndShow(2.5f);
  auto popUps = PopUps(game.Scene());
  ASSERT_EQ(popUps.size(), 1u);
  EXPECT_EQ(popUps[0]->moneyPlace->Text(), "2.5$");
  EXPECT_DOUBLE_EQ(game.Record().Money, 102.5);
  EXPECT_NE(game.StoredRecordText().find("\"Money\":102.5"), std::string::npos);
  EXPECT_EQ(Counter(game.Scene()), "102$");  // whole coins, rounded down
  manager->AddMoneyAndShow(1.f);
  EXPECT_EQ(Counter(game.Scene()), "103$");  // 103.5
  game.Record().Money = 1234567.0;
  manager->AddMoneyAndShow(1.f);
  EXPECT_EQ(Counter(game.Scene()), "1.23M$");
  EXPECT_EQ(PopUps(game.Scene()).back()->moneyPlace->Text(), "1$");
  game.Record().Money = 103.5;

  // A tiny amount still counts, though it shows as 0$.
  manager->AddMoneyAndShow(0.004);
  EXPECT_EQ(PopUps(game.Scene()).back()->moneyPlace->Text(), "0$");
  EXPECT_DOUBLE_EQ(game.Record().Money, 103.504);
}

TEST(MoneyFeedback, PopUpsLandInsideTheAreaRiseFadeAndGo) {
  GameSceneFixture game;
  game.Step();
  auto* manager = game.Scene().FindComponent<FlyMoneyViewManager>();
  const float left = manager->leftUp->Position().x, right = manager->rightUp->Position().x;
  const float bottom = manager->leftDown->Position().y, top = manager->leftUp->Position().y;
  for (int i = 0; i < 20; ++i) manager->AddMoneyAndShow(1.f);
  auto popUps = PopUps(game.Scene());
  // As many as the area holds apart; the rest went to the newest, which shows them all.
  ASSERT_GE(popUps.size(), 4u);
  ASSERT_LT(popUps.size(), 20u);
  double shown = 0.0;
  for (const FlyMoney* p : popUps) shown += p->Total();
  EXPECT_DOUBLE_EQ(shown, 20.0);
  std::vector<engine::Handle<FlyMoney>> handles;
  float minX = 1e9f, maxX = -1e9f;
  for (FlyMoney* p : popUps) {
    const engine::Vec3 at = p->Node().Position();
    EXPECT_GE(at.x, left);
    EXPECT_LE(at.x, right);
    EXPECT_GE(at.y, bottom);
    EXPECT_LE(at.y, top);
    minX = std::min(minX, at.x);
    maxX = std::max(maxX, at.x);
    handles.emplace_back(p);
  }
  EXPECT_GT(maxX - minX, (right - left) * 0.3f);  // spread over the area
  const float startY = popUps[0]->Node().Position().y;
  const float fade = popUps[0]->fadeTime;
  game.RunSeconds(fade * 0.5f);
  EXPECT_GT(handles[0]->Node().Position().y, startY);
  EXPECT_LT(handles[0]->moneyPlace->Alpha(), 1.f);
  game.RunSeconds(fade * 0.5f + 0.1f);
  for (const auto& h : handles) EXPECT_TRUE(h.IsDestroyed());
}

TEST(MoneyFeedback, ZeroAndNegativeAmountsAreShownAndAdded) {
  GameSceneFixture game;
  game.Step();
  auto* manager = game.Scene().FindComponent<FlyMoneyViewManager>();
  manager->AddMoneyAndShow(0.f);
  manager->AddMoneyAndShow(-3.f);
  auto popUps = PopUps(game.Scene());
  ASSERT_EQ(popUps.size(), 2u);
  EXPECT_EQ(popUps[0]->moneyPlace->Text(), "0$");
  EXPECT_EQ(popUps[1]->moneyPlace->Text(), "-3$");
  // A new record starts at 0, so 0 and -3 leave -3: the total is not held at zero.
  EXPECT_FLOAT_EQ(game.Record().Money, -3.f);
  EXPECT_EQ(Counter(game.Scene()), "-3$");
}

TEST(MoneyFeedback, AKillPaysIncomeTimesBonusTimesTheCurrentWeaponsMoneyPerHit) {
  GameSceneFixture game;
  game.Step();
  Plugins::Code::Enemies::Enemy* enemy = combat_test::LiveEnemy(game.Scene());
  ASSERT_NE(enemy, nullptr);
  game.Record().IncomeMultiplier = 1.5f;
  const float before = game.Record().Money;
  combat_test::Kill(*enemy);
  const auto& configs = testing_support::ShippedConfigs();
  const float perHit = configs.weapons.at(0).MoneyPerHit();
  // The first template of the first tier comes first; its deathMoneyBonus as shipped.
  const std::string& first = configs.content.enemies.tiers.at(0).templates.at(0);
  float bonus = 0.f;
  for (const auto& t : configs.content.enemies.templates)
    if (t.name == first) bonus = static_cast<float>(t.deathMoneyBonus);
  ASSERT_GT(bonus, 0.f) << first;
  EXPECT_FLOAT_EQ(game.Record().Money - before, 1.5f * bonus * perHit);
}

}  // namespace

// The holder decides what is earned; the pop-ups only show what it announced, after it was
// credited and saved. Without them the money is paid all the same.
TEST(MoneyFeedback, TheHolderCreditsEarningsAndThePopUpsOnlyShowThem) {
  GameSceneFixture game;
  game.Step();
  auto* manager = game.Scene().FindComponent<FlyMoneyViewManager>();
  auto& holder = game.Holder();
  // Both listeners write into one list, so the comparison checks their order as well as their
  // amounts.
  std::vector<std::string> heard;
  holder.OnMoneyChanged.Add([&](float money) { heard.push_back("changed " + std::to_string(static_cast<int>(money))); });
  // The stored text is read inside the callback, so "yes" means the save was done before the
  // amount was shown, not merely by the end of the call.
  manager->OnMoneyShown.Add([&](float amount) {
    heard.push_back("shown " + std::to_string(static_cast<int>(amount)) + " saved " +
                    (game.StoredRecordText().find("\"Money\":4") != std::string::npos ? "yes" : "no"));
  });
  holder.EarnMoney(4.f);
  EXPECT_EQ(heard, (std::vector<std::string>{"changed 4", "shown 4 saved yes"}));
  ASSERT_EQ(PopUps(game.Scene()).size(), 1u);
  EXPECT_EQ(PopUps(game.Scene())[0]->moneyPlace->Text(), "4$");

  // A kill once the pop-ups are gone: the reward is in the record and announced.
  game.Scene().Destroy(manager->Node());
  // There may be no live enemy for a while, so each step checks for null before asking whether it
  // is on the road. The wait gives up after 600 steps.
  ASSERT_TRUE(game.RunUntil([&] { return LiveEnemy(game.Scene()) && LiveEnemy(game.Scene())->IsOnRoad(); }, 600));
  auto* enemy = LiveEnemy(game.Scene());
  // Without a bonus the kill would earn nothing and the checks below would say nothing about the
  // missing pop-ups.
  ASSERT_GT(enemy->deathMoneyBonus, 0);
  float earned = 0.f;
  // Added after the first 4 were earned, so the sum holds only what comes in from here on.
  holder.OnMoneyEarned.Add([&](float amount) { earned += amount; });
  const float before = game.Record().Money;
  // One more than the remaining hp kills in a single hit.
  enemy->TakeDamage(enemy->hp + 1.f);
  EXPECT_GT(earned, 0.f);
  EXPECT_FLOAT_EQ(game.Record().Money, before + earned);
  EXPECT_TRUE(PopUps(game.Scene()).empty());
}
