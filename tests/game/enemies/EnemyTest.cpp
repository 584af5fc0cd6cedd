// One enemy on the real scene, made from a plain template through the container and started
// with Init as the spawner does: hit points and events, the bar, the drift with the tap
// bonus, and the arrival.
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/di/InjectionContainer.h"
#include "engine/ui/UIImage.h"
#include "game/enemies/HpBar.h"
#include "game/player/InputCatcher.h"
#include "game/road/Road.h"
#include "tests/game/CombatTestSupport.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using combat_test::TempAssets;
using Plugins::Code::Enemies::Enemy;
using testing_support::GameSceneFixture;

// A scene whose spawner brings nothing, so the test's own enemy is alone on the road. One
// tap raises the bonus to 1.01 and holds it; the drift is 2 units per second in 3..9.
struct EnemyScene {
  EnemyScene()
      : game(combat_test::WithAssets(
            assets
                .Set("InputCatcherConfig",
                     R"({"bonusDropSpeed":0.0,"tapBonusIncrease":0.01,"maxBonus":3.0,"notTapTimeToEnemyOvertake":100.0,
                         "delayBetweenTapsToDropBonus":1000.0})")
                .Set("EnemyActionConfig",
                     R"({"timeToMoveMin":1.0,"timeToMoveMax":1.0,"maxOverTakeRange":9.0,"minOverTakeRange":3.0,
                         "overTakeSpeed":2.0,"additionalHp":4.0})"))) {
    combat_test::SetEnemyTemplates(game, {});
    game.Step();
  }
  // Spawned as the spawner does it, 20 units behind in the enemies' lane.
  Enemy& Spawn(float hp, float additionalHp) {
    auto& container = game.Scene().Service<engine::InjectionContainer>();
    Enemy& enemy = container.Instantiate<Enemy>(combat_test::PlainEnemy("Plain", 1, hp), engine::Vec3(1.6f, 0.f, -20.f),
                                                engine::QuatIdentity(), game.Probe().Road()->EnemyHolder());
    enemy.Init(additionalHp);
    return enemy;
  }
  engine::LogCapture quiet;  // the empty template list is reported
  TempAssets assets;
  GameSceneFixture game;
};

TEST(Enemy, InitAddsTheBonusHitPointsAndTheBarStepsByThem) {
  EnemyScene s;
  Enemy& enemy = s.Spawn(10.f, 4.f);
  EXPECT_FLOAT_EQ(enemy.hp, 14.f);
  EXPECT_FLOAT_EQ(enemy.StartHp(), 14.f);
  EXPECT_TRUE(enemy.IsAlive);
  enemy.TakeDamage(7.f);
  s.game.RunSeconds(0.2f);
  EXPECT_NEAR(enemy.hpBar->image->FillAmount(), 0.5f, 1e-5f);  // 7 of 14 points
}

TEST(Enemy, TheKillingHitReportsBelowZeroOnceAndLaterHitsAreIgnored) {
  EnemyScene s;
  Enemy& enemy = s.Spawn(10.f, 4.f);
  std::vector<float> normalised, remaining;
  int deaths = 0;
  enemy.remainsHpNormalized.Add([&](float v) { normalised.push_back(v); });
  enemy.remainsHp.Add([&](float v) { remaining.push_back(v); });
  enemy.OnDead.Add([&](Enemy& e) {
    ++deaths;
    EXPECT_EQ(&e, &enemy);
    EXPECT_FALSE(e.IsAlive);
  });
  enemy.TakeDamage(20.f);
  enemy.TakeDamage(20.f);  // the same frame: ignored
  ASSERT_EQ(normalised.size(), 1u);
  EXPECT_NEAR(normalised[0], -6.f / 14.f, 1e-6f);
  EXPECT_EQ(remaining, std::vector<float>{-6.f});
  EXPECT_EQ(deaths, 1);
}

TEST(Enemy, QuickHitsCanLeaveTheBarFullerThanTheHitPoints) {
  EnemyScene s;
  Enemy& enemy = s.Spawn(10.f, 0.f);
  enemy.TakeDamage(1.f);
  s.game.Step();
  enemy.TakeDamage(1.f);  // the first 0.1 s fall has barely begun: the second starts from there
  s.game.RunSeconds(0.3f);
  EXPECT_GT(enemy.hpBar->image->FillAmount(), 0.8f);
  EXPECT_FLOAT_EQ(enemy.hp, 8.f);
}

TEST(Enemy, ArrivesAtTheCarsLineThenPullsAheadUntilThePlayerTaps) {
  EnemyScene s;
  Enemy& enemy = s.Spawn(1e6f, 0.f);  // the weapon fires at it throughout
  auto* road = s.game.Probe().Road();
  s.game.RunSeconds(0.5f);
  // Arriving: no drift, not on the road's list.
  EXPECT_FALSE(enemy.IsOnRoad());
  EXPECT_TRUE(road->Enemies()->empty());
  s.game.RunSeconds(0.55f);
  ASSERT_TRUE(enemy.IsOnRoad());
  ASSERT_EQ(road->Enemies()->size(), 1u);
  // Untapped (bonus exactly 1): forward at 2 per second, clamped to the range 3..9.
  s.game.RunSeconds(1.f);
  EXPECT_NEAR(enemy.Node().Position().z, 5.f, 0.1f);
  s.game.RunSeconds(3.f);
  EXPECT_FLOAT_EQ(enemy.Node().Position().z, 9.f);
  EXPECT_FLOAT_EQ(enemy.Node().Position().x, 1.6f);
  // A bonus of 1.01 is tapping: back at the same speed, down to the minimum.
  ASSERT_TRUE(s.game.Tap());
  EXPECT_NEAR(s.game.Probe().InputCatcher()->Bonus(), 1.01f, 1e-6f);
  const float z = enemy.Node().Position().z;
  s.game.RunSeconds(1.f);
  EXPECT_NEAR(enemy.Node().Position().z, z - 2.f, 0.1f);
  s.game.RunSeconds(4.f);
  EXPECT_FLOAT_EQ(enemy.Node().Position().z, 3.f);
}

}  // namespace
