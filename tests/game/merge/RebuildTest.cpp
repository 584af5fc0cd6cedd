// The rebuild loop on the real scene: a record from before it loads as round one; a complete
// workshop offers the next round, which starts the scene over with a boost and keeps the
// lessons and the kills of all rounds; and the big moments each get their banner.
#include "engine/core/Scene.h"
#include "engine/di/InjectionContainer.h"
#include "engine/ui/UIButton.h"
#include "engine/view/MeshRenderer.h"
#include "game/merge/Rebuild.h"
#include "game/merge/RebuildConfig.h"
#include "game/player/PlayerDataHolder.h"
#include "game/road/Platform.h"
#include "game/road/Road.h"
#include "game/storage/PlayerData.h"
#include "game/ui/CarPaintView.h"
#include "game/ui/CelebrationView.h"
#include "game/ui/DetailBoxView.h"
#include "game/ui/MomentsView.h"
#include "game/ui/RebuildView.h"
#include "game/upgrades/CarUpgrade.h"
#include "game/upgrades/WeaponUpgrade.h"
#include "game/upgrades/WorkshopProgress.h"
#include "persistent_storage/JsonCodec.h"
#include "tests/game/CombatTestSupport.h"
#include "tests/support/ShippedConfigs.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <functional>
#include <set>
#include <string>

namespace {

using combat_test::LiveEnemies;
using testing_support::GameSceneFixture;
using Plugins::Code::User::PlayerData;
namespace UI = Plugins::Code::UI;
namespace Up = Plugins::Code::User::Upgrades;

template <class T>
T& Resolve(GameSceneFixture& game) {
  return *game.Scene().Service<engine::InjectionContainer>().TryResolve<T>();
}

int TopWeapon() { return testing_support::ShippedConfigs().weapons.back().Level(); }
int TopCar() { return static_cast<int>(testing_support::ShippedConfigs().content.car.stages.size()) - 1; }

// A record far into the game; `complete` puts the weapon and the car at their tops.
PlayerData LateRecord(bool complete) {
  PlayerData data;
  data.WeaponLevel = complete ? TopWeapon() : TopWeapon() - 1;
  data.CarLevel = TopCar();
  data.Money = 123456.f;
  data.CurrentDetailPrice = 9000;
  data.IncomeMultiplier = 3.5f;
  data.FireRateMultiplier = 2.25f;
  data.EnemyKilled = 777;
  data.LastEnemyOrder = 3;
  data.Details = std::vector<PlayerData::SlotData>{{engine::Vec3i(0, 0, 0), 4}, {engine::Vec3i(1, 0, 1), 2}};
  data.DetailsInTrash = std::vector<int32_t>{1, 3, 3};
  data.TapWasShown = data.DetailMergeTutorialWasShown = data.WeaponMergeTutorialWasShown = data.BoxTutorialWasShown = true;
  return data;
}

GameSceneFixture::Options From(const PlayerData& data) {
  GameSceneFixture::Options o;
  o.storedRecord = PersistentStorage::ToJson(data);
  return o;
}

// Twice: the first press asks.
bool PressRebuild(GameSceneFixture& game) {
  for (int i = 0; i < 2; ++i) {
    const auto point = game.Probe().RebuildPoint();
    if (!point || !game.ClickAt(*point)) return false;
  }
  return true;
}

TEST(Rebuild, ARecordFromBeforeTheLoopLoadsAsRoundOneWithNothingLost) {
  // The stored text exactly as today's build writes it: no round members.
  const std::string today =
      R"({"WeaponLevel":3,"CarLevel":2,"Money":456.5,"CurrentDetailPrice":70,"IncomeMultiplier":1.25,)"
      R"("FireRateMultiplier":1.5,"EnemyKilled":42,"LastEnemyOrder":2,"Details":[{"GridPosition":{"x":0,"y":0,"z":0},"DetailLevel":1}],)"
      R"("DetailsInTrash":[0,2],"TapWasShown":true,"DetailMergeTutorialWasShown":true,"WeaponMergeTutorialWasShown":false,)"
      R"("BoxTutorialWasShown":false})";
  GameSceneFixture::Options o;
  o.storedRecord = today;
  GameSceneFixture game(o);
  const PlayerData& r = game.Record();
  EXPECT_EQ(r.Round, 1);
  EXPECT_EQ(r.KillsBeforeRound, 0);
  EXPECT_EQ(game.Holder().LifetimeKills(), 42);
  EXPECT_EQ(r.WeaponLevel, 3);
  EXPECT_EQ(r.CarLevel, 2);
  EXPECT_FLOAT_EQ(r.Money, 456.5f);
  EXPECT_EQ(r.CurrentDetailPrice, 70);
  EXPECT_FLOAT_EQ(r.IncomeMultiplier, 1.25f);
  EXPECT_FLOAT_EQ(r.FireRateMultiplier, 1.5f);
  EXPECT_EQ(r.LastEnemyOrder, 2);
  EXPECT_EQ(r.DetailsInTrash, (std::vector<int32_t>{0, 2}));
  EXPECT_TRUE(r.DetailMergeTutorialWasShown);
  EXPECT_FALSE(game.Probe().RebuildOffered());
  // Saved again, every member it held reads back the same, the round members after them.
  game.Holder().Save();
  const auto stored = nlohmann::json::parse(game.StoredRecordText());
  const auto before = nlohmann::json::parse(today);
  for (const auto& [key, value] : before.items())
    if (key != "Details") {
      EXPECT_EQ(stored.at(key), value) << key;
    }
  EXPECT_EQ(stored.at("Round"), 1);
}

TEST(Rebuild, OnlyACompleteWorkshopOffersTheNextRound) {
  GameSceneFixture game(From(LateRecord(false)));
  game.Step();
  auto& rebuild = Resolve<Plugins::Code::Merge::Rebuild>(game);
  EXPECT_FALSE(rebuild.IsAvailable());
  EXPECT_FALSE(game.Probe().RebuildOffered());
  EXPECT_FALSE(rebuild.StartNextRound());
  EXPECT_EQ(game.Record().Round, 1);
  EXPECT_EQ(game.Record().EnemyKilled, 777);
}

TEST(Rebuild, TheNextRoundStartsOverWithTheBoostAndKeepsLessonsAndKills) {
  GameSceneFixture game(From(LateRecord(true)));
  game.Step(2);
  ASSERT_TRUE(game.Probe().RebuildOffered());
  auto& rebuild = Resolve<Plugins::Code::Merge::Rebuild>(game);
  int rebuilt = 0;
  rebuild.OnRebuilt.Add([&](int round) { rebuilt = round; });
  ASSERT_TRUE(PressRebuild(game));
  ASSERT_EQ(rebuilt, 2);

  const auto& configs = testing_support::ShippedConfigs();
  const auto& start = configs.playerData;
  const PlayerData& r = game.Record();
  EXPECT_EQ(r.Round, 2);
  EXPECT_EQ(r.KillsBeforeRound, 777);
  EXPECT_EQ(r.EnemyKilled, 0);
  EXPECT_EQ(game.Holder().LifetimeKills(), 777);
  EXPECT_EQ(r.WeaponLevel, start.WeaponLevel());
  EXPECT_EQ(r.CarLevel, start.CarLevel());
  EXPECT_FLOAT_EQ(r.Money, static_cast<float>(start.Money()));
  EXPECT_EQ(r.CurrentDetailPrice, start.StartDetailCost());
  EXPECT_FLOAT_EQ(r.IncomeMultiplier, start.StartEnemyDeathBonusMultiplier() * configs.rebuild.MoneyBoost(2));
  EXPECT_FLOAT_EQ(r.FireRateMultiplier, start.StartFireRateMultiplier() * configs.rebuild.FireRateBoost(2));
  EXPECT_GT(configs.rebuild.MoneyBoost(2), 1.f) << "the shipped boost makes the next round faster";
  EXPECT_TRUE(r.DetailMergeTutorialWasShown && r.WeaponMergeTutorialWasShown && r.BoxTutorialWasShown && r.TapWasShown);

  // The scene shows the new start: an empty board and box, the first weapon and car stage, a
  // workshop that sells again, one enemy of the first stretch.
  for (const auto& cell : game.Board()) EXPECT_EQ(cell, std::nullopt);
  EXPECT_TRUE(game.BoxPanel().empty());
  EXPECT_EQ(game.Probe().BoxView()->EntryCount(), 0u);
  EXPECT_EQ(Resolve<Up::WorkshopProgress>(game).weapon->CurrentLevel(), start.WeaponLevel());
  EXPECT_EQ(Resolve<Up::WorkshopProgress>(game).car->CurrentLevel(), start.CarLevel());
  EXPECT_FALSE(Resolve<Up::WorkshopProgress>(game).IsComplete());
  EXPECT_FALSE(game.Probe().RebuildOffered());
  game.Step();
  const auto enemies = LiveEnemies(game.Scene());
  ASSERT_EQ(enemies.size(), 1u);
  EXPECT_FLOAT_EQ(enemies.front()->StartHp(), enemies.front()->hp) << "no hit points grown from the last round's kills";

  // A restart reads the same round back.
  game.Restart();
  EXPECT_EQ(game.Record().Round, 2);
  EXPECT_EQ(game.Record().KillsBeforeRound, 777);
  EXPECT_EQ(game.Record().EnemyKilled, 0);
}

// A rebuild gives the workshop up: a lone press (a thumb still pressing where BUY was) only
// asks, and the question passes.
TEST(Rebuild, TheFirstPressAsksAndOnlyASecondOneRebuilds) {
  GameSceneFixture game(From(LateRecord(true)));
  game.Step(2);
  auto* view = game.Scene().FindComponent<UI::RebuildView>();
  ASSERT_TRUE(game.ClickAt(*game.Probe().RebuildPoint()));
  EXPECT_TRUE(view->IsAsking());
  EXPECT_EQ(game.Record().Round, 1);
  game.RunSeconds(view->confirmSeconds + 0.1f);
  EXPECT_FALSE(view->IsAsking());
  ASSERT_TRUE(game.ClickAt(*game.Probe().RebuildPoint()));
  EXPECT_EQ(game.Record().Round, 1) << "the question passed: this press asks again";
  ASSERT_TRUE(game.ClickAt(*game.Probe().RebuildPoint()));
  EXPECT_EQ(game.Record().Round, 2);
}

TEST(Rebuild, NotWhileTheBonusChoiceWaits) {
  GameSceneFixture game(From(LateRecord(true)));
  game.Step();
  combat_test::Kill(*combat_test::LiveEnemy(game.Scene()));
  ASSERT_TRUE(game.BonusViewShown());
  auto& rebuild = Resolve<Plugins::Code::Merge::Rebuild>(game);
  EXPECT_TRUE(rebuild.IsAvailable());
  EXPECT_FALSE(game.Probe().RebuildOffered());
  EXPECT_FALSE(rebuild.StartNextRound());
  EXPECT_EQ(game.Record().Round, 1);
  ASSERT_TRUE(game.RunUntil([&] { return game.BonusButtonsReady(); }, 60 * 3));
  ASSERT_TRUE(game.ClickBonus(scenes::BonusKind::Income));
  EXPECT_TRUE(game.Probe().RebuildOffered());
}

// A boosted round completes in fewer kills, so its kills count more towards the enemy tiers and
// road looks: on the real scene, with the game's own content, a late round meets the last look
// and the last tier, and their moments, at the kill its weight says, and not one kill before;
// the first round meets them at their authored counts.
TEST(Rebuild, ALaterRoundMeetsTheLastTierAndLookInFewerKills) {
  const auto& configs = testing_support::ShippedConfigs();
  const float step = configs.rebuild.UnlockBoostPerRound();
  ASSERT_GT(step, 0.f) << "the shipped rounds bring the world sooner";
  const auto& looks = configs.content.road.looks;
  const auto& lastTier = configs.content.enemies.tiers.back();
  const auto last = std::max_element(looks.begin(), looks.end(), [](const auto& a, const auto& b) { return a.fromKills < b.fromKills; });
  std::set<int> lastTierOrders;
  for (const auto& t : configs.content.enemies.templates)
    if (std::count(lastTier.templates.begin(), lastTier.templates.end(), t.name)) lastTierOrders.insert(t.order);

  struct Case {
    int round;
    int32_t killsToLastLook;  // the first kill count of the round that shows the last look
  };
  const int late = 40;
  const double weight = 1.0 + static_cast<double>(step) * (late - 1);
  // The kills counted are rounded to the nearest whole.
  const auto firstReaching = [&](int32_t from) { return static_cast<int32_t>(std::ceil((from - 0.5) / weight)); };
  ASSERT_LT(firstReaching(last->fromKills), last->fromKills * 0.85) << "round " << late << " meets it much sooner";
  for (const Case c : {Case{1, last->fromKills}, Case{late, firstReaching(last->fromKills)}}) {
    for (const int32_t kills : {c.killsToLastLook - 1, c.killsToLastLook}) {
      SCOPED_TRACE("round " + std::to_string(c.round) + ", " + std::to_string(kills) + " kills");
      PlayerData data = LateRecord(false);
      data.Round = c.round;
      data.EnemyKilled = kills;
      GameSceneFixture game(From(data));
      game.Step();
      const bool reached = kills == c.killsToLastLook;
      EXPECT_EQ(game.Holder().UnlockKills() >= last->fromKills, reached) << game.Holder().UnlockKills();
      std::set<std::string> shown;
      auto& platform = *game.Probe().Road()->Platforms().front();
      for (int i = 0; i < 100; ++i) {
        platform.ChangeView();
        for (const auto& look : platform.viewsHolder->Children())
          if (look->ActiveSelf()) shown.insert(look->Name());
      }
      EXPECT_EQ(shown.count(last->name) == 1, reached);
      if (reached) {
        EXPECT_EQ(shown.size(), 1u) << "the last look holds the road alone";
      }
      // The last tier comes before the last look: its templates are on the road.
      auto* enemy = combat_test::LiveEnemy(game.Scene());
      ASSERT_NE(enemy, nullptr);
      EXPECT_EQ(lastTierOrders.count(enemy->Order()), 1u) << "order " << enemy->Order();
      if (reached) continue;
      // The next kill is the one that brings the last look: its moment comes.
      auto& view = *game.Scene().FindComponent<UI::CelebrationView>();
      std::vector<UI::CelebrationKind> moments;
      view.OnShown.Add([&](UI::CelebrationKind kind) { moments.push_back(kind); });
      combat_test::Kill(*enemy);
      ASSERT_TRUE(game.RunUntil([&] { return game.BonusButtonsReady(); }, 60 * 5));
      ASSERT_TRUE(game.ClickBonus(scenes::BonusKind::Income));
      ASSERT_TRUE(game.RunUntil([&] { return !moments.empty(); }, 60 * 5));
      EXPECT_EQ(moments.front(), UI::CelebrationKind::RoadLook);
    }
  }
}

TEST(Celebrations, TheWorkshopCompletingANewRoundAndEachMarkGetTheirMoment) {
  PlayerData data = LateRecord(false);
  data.EnemyKilled = testing_support::ShippedConfigs().content.enemies.tiers[1].fromKills - 1;
  data.KillsBeforeRound = 0;
  GameSceneFixture game(From(data));
  game.Step();
  auto& view = *game.Scene().FindComponent<UI::CelebrationView>();
  EXPECT_FALSE(view.IsShowing()) << "loading a save is no moment";
  std::vector<std::pair<UI::CelebrationKind, std::string>> shown;
  view.OnShown.Add([&](UI::CelebrationKind kind) { shown.emplace_back(kind, view.ShowingTitle()); });

  // The kill that reaches the next tier: its moment waits while the bonus choice is up (the
  // banner would cover the buttons), and comes once it is answered.
  combat_test::Kill(*combat_test::LiveEnemy(game.Scene()));
  game.Step(2);
  ASSERT_TRUE(game.BonusViewShown());
  EXPECT_TRUE(shown.empty());
  EXPECT_EQ(view.Waiting(), 1u);
  ASSERT_TRUE(game.RunUntil([&] { return game.BonusButtonsReady(); }, 60 * 5));
  ASSERT_TRUE(game.ClickBonus(scenes::BonusKind::Income));
  game.Step();
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].first, UI::CelebrationKind::EnemyTier);

  // The drop that completes the workshop waits its turn behind the banner on screen.
  auto& weapon = *Resolve<Up::WorkshopProgress>(game).weapon;
  ASSERT_TRUE(weapon.Upgrade(TopWeapon()));
  EXPECT_EQ(view.Waiting(), 1u);
  // The top weapon kills fast: the choices that come meanwhile are answered.
  auto playUntil = [&](const std::function<bool()>& done) {
    return game.RunUntil([&] {
      if (game.BonusButtonsReady()) game.ClickBonus(scenes::BonusKind::Income);
      return done();
    }, 60 * 10);
  };
  ASSERT_TRUE(playUntil([&] { return shown.size() == 2; }));
  EXPECT_EQ(shown[1].first, UI::CelebrationKind::WorkshopComplete);

  ASSERT_TRUE(playUntil([&] { return game.Probe().RebuildOffered(); }));
  ASSERT_TRUE(PressRebuild(game));
  ASSERT_TRUE(playUntil([&] { return shown.size() == 3; }));
  EXPECT_EQ(shown[2].first, UI::CelebrationKind::NewRound);
  EXPECT_EQ(shown[2].second, "ROUND 2!");
}

TEST(Celebrations, MilestonesFollowTheListThenEveryStep) {
  UI::MomentsView moments;
  moments.milestoneKills = {50, 150, 300};
  moments.milestoneEvery = 1000;
  struct Case {
    int64_t after, next;
  };
  for (const Case& c : {Case{0, 50}, Case{49, 50}, Case{50, 150}, Case{299, 300}, Case{300, 1300}, Case{1300, 2300},
                        Case{2299, 2300}})
    EXPECT_EQ(moments.NextMilestoneAfter(c.after), c.next) << c.after;
  moments.milestoneEvery = 0;
  EXPECT_EQ(moments.NextMilestoneAfter(300), 0) << "no more after the list";
}

TEST(CarPaint, EachRoundFromTheSecondWearsItsPaint) {
  GameSceneFixture game(From(LateRecord(true)));
  game.Step();
  auto& paint = *game.Scene().FindComponent<UI::CarPaintView>();
  ASSERT_FALSE(paint.paints.empty());
  ASSERT_FALSE(paint.bodies.empty());
  auto bodyColours = [&] {
    std::vector<engine::Color> out;
    for (auto* renderer : paint.bodies.front().node->GetComponentsInChildren<engine::MeshRenderer>(true)) out.push_back(renderer->color);
    return out;
  };
  const engine::Color factory = paint.bodies.front().factory;
  auto countOf = [](const std::vector<engine::Color>& colours, const engine::Color& c) {
    return std::count_if(colours.begin(), colours.end(),
                         [&](const engine::Color& x) { return x.r == c.r && x.g == c.g && x.b == c.b && x.a == c.a; });
  };
  const auto round1 = bodyColours();
  const auto painted = countOf(round1, factory);
  ASSERT_GT(painted, 0);
  EXPECT_EQ(paint.PaintOf(1), nullptr);
  ASSERT_TRUE(PressRebuild(game) || (game.Step(2), PressRebuild(game)));
  const auto round2 = bodyColours();
  EXPECT_EQ(countOf(round2, paint.paints.front()), painted);
  EXPECT_EQ(countOf(round2, factory), 0);
  EXPECT_EQ(paint.PaintOf(2 + static_cast<int>(paint.paints.size())), &paint.paints.front()) << "the list starts again";
}

}  // namespace
