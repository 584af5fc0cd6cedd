// The spawner's sequence on the real scene: ascending orders in cycles, the saved order
// carried across a restart, ties, hit-point growth with kills, and broken template lists.
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "game/enemies/EnemySpawner.h"
#include "game/storage/PlayerData.h"
#include "game/ui/BonusView.h"
#include "tests/game/CombatTestSupport.h"

#include "tests/support/ShippedConfigs.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using combat_test::LiveEnemies;
using combat_test::LiveEnemy;
using combat_test::PlainEnemy;
using Plugins::Code::Enemies::Enemy;
using testing_support::GameSceneFixture;

// The record as a new game stores it, with some members replaced.
std::string Record(int lastEnemyOrder, int enemyKilled) {
  return R"({"WeaponLevel":0,"CarLevel":0,"Money":0.0,"CurrentDetailPrice":10,"IncomeMultiplier":1.0,)"
         R"("FireRateMultiplier":1.0,"EnemyKilled":)" +
         std::to_string(enemyKilled) + R"(,"LastEnemyOrder":)" + std::to_string(lastEnemyOrder) +
         R"(,"Details":[],"DetailsInTrash":[],"TapWasShown":true,"DetailMergeTutorialWasShown":true,)"
         R"("WeaponMergeTutorialWasShown":true,"BoxTutorialWasShown":true})";
}

GameSceneFixture::Options Stored(int lastEnemyOrder, int enemyKilled = 0) {
  GameSceneFixture::Options o;
  o.storedRecord = Record(lastEnemyOrder, enemyKilled);
  return o;
}

// Kills whatever enemy is alive, waits for the choice and presses a bonus; the next enemy
// has been spawned when this returns.
void NextWave(GameSceneFixture& game) {
  Enemy* enemy = LiveEnemy(game.Scene());
  ASSERT_NE(enemy, nullptr);
  combat_test::Kill(*enemy);
  ASSERT_TRUE(game.RunUntil([&] { return game.BonusButtonsReady(); }, 60 * 3));
  ASSERT_TRUE(game.ClickBonus(scenes::BonusKind::FireRate));
}

struct Spawn {
  int order;
  int lastEnemyOrder;
};

std::vector<Spawn> Sequence(GameSceneFixture& game, int count) {
  std::vector<Spawn> out;
  game.Step();  // the spawner's start step spawns the first
  for (int i = 0; i < count; ++i) {
    Enemy* enemy = LiveEnemy(game.Scene());
    if (!enemy) break;
    out.push_back({enemy->Order(), game.Record().LastEnemyOrder});
    if (i + 1 < count) NextWave(game);
  }
  return out;
}

std::vector<int> Orders(const std::vector<Spawn>& s) {
  std::vector<int> out;
  for (const auto& x : s) out.push_back(x.order);
  return out;
}

TEST(EnemySpawner, OrdersRiseThroughACycleAndTheCycleRestarts) {
  GameSceneFixture game;  // the game's five templates, orders 1 to 5
  const auto seq = Sequence(game, 7);
  EXPECT_EQ(Orders(seq), (std::vector<int>{1, 2, 3, 4, 5, 1, 2}));
  for (const auto& s : seq) EXPECT_EQ(s.lastEnemyOrder, s.order);
}

TEST(EnemySpawner, ARestartContinuesFromTheSavedOrder) {
  GameSceneFixture game(Stored(2));
  EXPECT_EQ(Orders(Sequence(game, 5)), (std::vector<int>{2, 3, 4, 5, 1}));
}

TEST(EnemySpawner, ASavedOrderAtTheTopStartsTheListAgain) {
  GameSceneFixture game(Stored(5));
  EXPECT_EQ(Orders(Sequence(game, 2)), (std::vector<int>{1, 2}));
}

TEST(EnemySpawner, TemplatesOfEqualOrderBothComeBeforeHigherOnesInRandomOrder) {
  std::vector<std::string> seen;
  for (uint64_t seed : {1u, 2u, 3u, 4u, 5u, 6u}) {
    GameSceneFixture::Options o;
    o.seed = seed;
    GameSceneFixture game(o);
    combat_test::SetEnemyTemplates(game, {PlainEnemy("One", 1, 5.f), PlainEnemy("TwoA", 2, 5.f), PlainEnemy("TwoB", 2, 5.f),
                                          PlainEnemy("Three", 3, 5.f)});
    std::vector<std::string> names;
    game.Step();
    for (int i = 0; i < 4; ++i) {
      names.push_back(LiveEnemy(game.Scene())->Node().Name());
      if (i < 3) NextWave(game);
    }
    EXPECT_EQ(names[0], "One");
    EXPECT_EQ(names[3], "Three");
    EXPECT_NE(names[1], names[2]);
    seen.push_back(names[1]);
  }
  // Ties are broken by the shuffle: over a few seeds both come first.
  EXPECT_NE(std::find(seen.begin(), seen.end(), "TwoA"), seen.end());
  EXPECT_NE(std::find(seen.begin(), seen.end(), "TwoB"), seen.end());
}

// Tiers of templates unlocked by the kill count: a tier takes over when the queue refills, so
// a cycle under way ends first; its list then follows every rule of the sequence (ascending
// orders, the saved order continued after a restart, the reset at the top).
TEST(EnemySpawner, ATierTakesOverAtTheNextCycleOnceTheKillsReachIt) {
  using Tier = Plugins::Code::Enemies::EnemySpawner::Tier;
  struct Case {
    const char* what;
    int lastEnemyOrder, enemyKilled;
    std::vector<Tier> tiers;
    std::vector<std::string> names;
  };
  const auto A = PlainEnemy("A", 1, 5.f), B = PlainEnemy("B", 2, 5.f), E = PlainEnemy("E", 3, 5.f);
  const auto C = PlainEnemy("C", 1, 5.f), D = PlainEnemy("D", 2, 5.f), F = PlainEnemy("F", 3, 5.f);
  const std::vector<Case> cases = {
      {"the second kill unlocks the next tier as the first cycle ends", 0, 0, {{0, {A, B}}, {2, {C, D}}},
       {"A", "B", "C", "D", "C"}},
      {"a tier reached mid-cycle waits for the cycle's end", 0, 0, {{0, {A, B, E}}, {1, {C, D}}}, {"A", "B", "E", "C", "D"}},
      {"a restart past the threshold continues the saved order in the tier reached", 2, 5, {{0, {A, B}}, {3, {C, D, F}}},
       {"D", "F", "C"}},
  };
  for (const Case& c : cases) {
    GameSceneFixture game(Stored(c.lastEnemyOrder, c.enemyKilled));
    combat_test::SetEnemyTiers(game, c.tiers);
    std::vector<std::string> names;
    game.Step();
    for (size_t i = 0; i < c.names.size(); ++i) {
      Enemy* enemy = LiveEnemy(game.Scene());
      ASSERT_NE(enemy, nullptr) << c.what;
      names.push_back(enemy->Node().Name());
      if (i + 1 < c.names.size()) NextWave(game);
    }
    EXPECT_EQ(names, c.names) << c.what;
  }
}

TEST(EnemySpawner, HitPointsGrowByTheConfiguredAmountPerKillEver) {
  // Seven kills saved give seven times the game's additionalHp more hit points.
  const auto& configs = testing_support::ShippedConfigs();
  const float perKill = configs.enemyAction.AdditionalHp();
  // The shipped hit points of the first two templates of the first tier, in order.
  auto hpOf = [&](size_t i) {
    const std::string& name = configs.content.enemies.tiers.at(0).templates.at(i);
    for (const auto& t : configs.content.enemies.templates)
      if (t.name == name) return static_cast<float>(t.hp);
    ADD_FAILURE() << "no template " << name;
    return 0.f;
  };
  GameSceneFixture game(Stored(0, 7));
  game.Step();
  Enemy* first = LiveEnemy(game.Scene());
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->Order(), 1);
  EXPECT_FLOAT_EQ(first->StartHp(), hpOf(0) + 7.f * perKill);
  EXPECT_FLOAT_EQ(first->hp, first->StartHp());
  NextWave(game);
  EXPECT_EQ(game.Record().EnemyKilled, 8);
  EXPECT_FLOAT_EQ(LiveEnemy(game.Scene())->StartHp(), hpOf(1) + 8.f * perKill);
}

TEST(EnemySpawner, AKillShowsTheChoiceThenCountsAndSavesAndNothingElseComes) {
  GameSceneFixture game;
  Enemy* enemy = combat_test::WaitForEnemyOnRoad(game);
  ASSERT_NE(enemy, nullptr);
  bool shownBeforeCount = false;
  // Listeners added after the spawner's run after it: by then the choice is up and counted.
  enemy->OnDead.Add([&](Enemy&) { shownBeforeCount = game.BonusViewShown() && game.Record().EnemyKilled == 1; });
  combat_test::Kill(*enemy);
  EXPECT_TRUE(shownBeforeCount);
  EXPECT_NE(game.StoredRecordText().find("\"EnemyKilled\":1"), std::string::npos);
  game.RunSeconds(10.f);
  EXPECT_TRUE(LiveEnemies(game.Scene()).empty());
}

TEST(EnemySpawner, AnEmptyTemplateListIsLoggedAndNothingSpawns) {
  engine::LogCapture log;
  GameSceneFixture game;
  combat_test::SetEnemyTemplates(game, {});
  game.RunSeconds(3.f);
  EXPECT_EQ(log.Count(engine::LogLevel::Error, "no enemy templates"), 1);
  EXPECT_TRUE(LiveEnemies(game.Scene()).empty());
  // A bonus press (if anything calls it) spawns nothing and breaks nothing.
  game.Scene().FindComponent<Plugins::Code::Enemies::EnemySpawner>()->SpawnEnemy();
  game.Step();
  EXPECT_TRUE(LiveEnemies(game.Scene()).empty());
}

TEST(EnemySpawner, ATemplateWithoutAnEnemyIsNamedAndNothingSpawns) {
  engine::LogCapture log;
  GameSceneFixture game;
  combat_test::SetEnemyTemplates(game, {PlainEnemy("Good", 1, 5.f), engine::ObjectTemplate("JustABox", [](engine::SceneNode&) {})});
  game.RunSeconds(1.f);
  EXPECT_EQ(log.Count(engine::LogLevel::Error, "'JustABox' has no Enemy"), 1);
  EXPECT_TRUE(LiveEnemies(game.Scene()).empty());
}

TEST(EnemySpawner, AnEnemyWithoutTargetPointsIsReportedAndStillFoughtOff) {
  engine::LogCapture log;
  GameSceneFixture game;
  combat_test::SetEnemyTemplates(game, {PlainEnemy("Blank", 1, 6.f, 0)});
  game.Step();
  EXPECT_EQ(log.Count(engine::LogLevel::Error, "'Blank' has no target points"), 1);
  // The bullets fly at the enemy itself and the fight goes on to the kill.
  ASSERT_TRUE(game.RunUntil([&] { return game.Record().EnemyKilled == 1; }, 60 * 15));
}

}  // namespace
