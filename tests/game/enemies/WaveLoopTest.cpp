// The wave loop end to end on the real game scene: an enemy drives in, the weapon fires,
// hits pay money that is saved, the kill shows the bonus choice, and only a press brings
// the next, tougher enemy.
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "game/player/PlayerDataHolder.h"
#include "game/storage/PlayerData.h"
#include "game/ui/BonusView.h"
#include "persistent_storage/JsonCodec.h"
#include "tests/game/CombatTestSupport.h"

#include <gtest/gtest.h>

namespace {

using combat_test::LiveEnemies;
using combat_test::WaitForEnemyOnRoad;
using testing_support::GameSceneFixture;

TEST(WaveLoop, FirstEnemyDiesUnderFireAndTheChoiceBringsTheNext) {
  GameSceneFixture game;
  auto* first = WaitForEnemyOnRoad(game);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->Order(), 1);
  EXPECT_EQ(game.Record().LastEnemyOrder, 1);
  const float startHp = first->StartHp();

  // Nobody taps: the weapon alone kills the first enemy within a few seconds.
  ASSERT_TRUE(game.RunUntil([&] { return game.Record().EnemyKilled == 1; }, 60 * 15));
  EXPECT_LT(game.FrameCount(), 60 * 10) << "the first enemy should die in a few seconds of play";
  EXPECT_TRUE(game.BonusViewShown());
  EXPECT_GT(game.Record().Money, 0.f);
  // Every gain was saved at once: the store holds the money the record shows.
  std::string error;
  const auto stored = PersistentStorage::FromJson<Plugins::Code::User::PlayerData>(game.StoredRecordText(), error);
  ASSERT_TRUE(stored);
  EXPECT_EQ(stored->Money, game.Record().Money);
  EXPECT_EQ(stored->EnemyKilled, 1);

  // Idle until a choice is made: no new enemy comes however long we wait.
  game.RunSeconds(8.f);
  EXPECT_TRUE(LiveEnemies(game.Scene()).empty());
  EXPECT_TRUE(game.BonusViewShown());

  ASSERT_TRUE(game.RunUntil([&] { return game.BonusButtonsReady(); }, 60 * 3));
  ASSERT_TRUE(game.ClickBonus(scenes::BonusKind::Income));
  EXPECT_FALSE(game.BonusViewShown());
  ASSERT_EQ(LiveEnemies(game.Scene()).size(), 1u);
  auto* second = WaitForEnemyOnRoad(game);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->Order(), 2);
  EXPECT_EQ(game.Record().LastEnemyOrder, 2);
  EXPECT_GT(second->StartHp(), startHp);
}

TEST(WaveLoop, TheDeadEnemyDrivesBackToItsSpawnPointAndIsDestroyed) {
  GameSceneFixture game;
  auto* enemy = WaitForEnemyOnRoad(game);
  ASSERT_NE(enemy, nullptr);
  engine::Handle<Plugins::Code::Enemies::Enemy> handle(enemy);
  combat_test::Kill(*enemy);
  EXPECT_FALSE(enemy->IsAlive);
  EXPECT_FALSE(enemy->IsOnRoad());
  // The departure takes at most timeToMoveMax; the object goes when it has arrived.
  ASSERT_TRUE(game.RunUntil([&] { return handle.IsDestroyed(); }, 60 * 4));
  EXPECT_TRUE(game.BonusViewShown());
}

TEST(WaveLoop, TappingSpeedsTheFightUp) {
  engine::LogCapture quiet;  // every tap logs "Tap!" (debug)
  // The same seed and the same first enemy, with and without a tapping player.
  auto killTime = [](bool tap) {
    GameSceneFixture game;
    WaitForEnemyOnRoad(game);
    const int64_t arrived = game.FrameCount();
    while (game.Record().EnemyKilled == 0 && game.FrameCount() - arrived < 60 * 20) {
      if (tap) game.Tap();
      game.Step(6);
    }
    return game.FrameCount() - arrived;
  };
  EXPECT_LT(killTime(true), killTime(false));
}

}  // namespace
