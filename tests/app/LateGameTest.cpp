// A late game made up as a saved record (the weapon and the car at the top, a board of
// distinct levels, a box of 10,000 entries), played by the autoplayer in-process.
#include "app/AppOptions.h"
#include "app/GameSession.h"
#include "game/storage/PlayerData.h"
#include "game/ui/DetailBoxView.h"
#include "game/ui/DetailUIView.h"
#include "scenes/GameSceneProbe.h"
#include "tests/app/AppTestSupport.h"
#include "tests/support/LateSave.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <vector>

namespace {

constexpr float kFrame = 1.f / 60.f;

TEST(LateGameTest, ABoxOfTenThousandIsRestoredInOrderAndTheGamePlaysOn) {
  apptest::TempDir dir;
  const auto shape = testing_support::ReadGameShape(apptest::GameAssets());
  testing_support::LateSaveOptions late;
  late.boxEntries = 10000;
  const auto record = testing_support::LateRecord(shape, late);
  testing_support::WriteRecord(dir / "prefs.sqlite3", record);

  app::AppOptions o = apptest::BotOptions(dir / "prefs.sqlite3", 2);
  o.botRebuild = false;  // the late game itself plays on
  app::GameSession session(o);
  session.Frame(kFrame);  // the box restores its entries in its start step
  scenes::GameSceneProbe& probe = *session.Probe();

  std::vector<int> sorted = *record.DetailsInTrash;
  std::stable_sort(sorted.begin(), sorted.end());
  EXPECT_EQ(probe.BoxPanelLevels(), sorted);
  ASSERT_NE(probe.BoxView()->GetFirstDetail(), nullptr);
  EXPECT_EQ(probe.BoxView()->GetFirstDetail()->Level(), record.DetailsInTrash->front());
  std::vector<std::optional<int>> board;
  for (const auto& cell : *record.Details) board.push_back(cell.DetailLevel);
  EXPECT_EQ(probe.BoardLevels(), board);
  EXPECT_EQ(probe.Record()->DetailsInTrash, record.DetailsInTrash) << "restoring writes nothing";

  // A minute of play: the weapon wears the enemy down (thousands of kills make it tough).
  for (int i = 0; i < 60 * 10 && !probe.EnemyOnRoad(); ++i) session.Frame(kFrame);
  const std::optional<scenes::EnemyState> first = probe.EnemyOnRoad();
  ASSERT_TRUE(first) << "an enemy drives in";
  for (int i = 0; i < 60 * 60; ++i) session.Frame(kFrame);
  const auto& now = *probe.Record();
  const std::optional<scenes::EnemyState> later = probe.EnemyOnRoad();
  EXPECT_TRUE(now.EnemyKilled > record.EnemyKilled || (later && later->hp < first->hp)) << "hits land";
  // Whatever the autoplayer did with the box, the panel and the record agree.
  EXPECT_EQ(probe.BoxEntryCount(), now.DetailsInTrash->size());
  session.Finish();
}

// A box of thousands that still has a use (the weapon and the car halfway): the autoplayer
// draws on it through the card, pair by pair, while the fights and the bonus choices go on.
TEST(LateGameTest, AUsefulBoxOfTenThousandIsDrawnOnWhileTheGameGoesOn) {
  apptest::TempDir dir;
  const auto shape = testing_support::ReadGameShape(apptest::GameAssets());
  testing_support::LateSaveOptions late;
  late.freeCells = shape.sizeX * shape.sizeZ;
  late.weapon = shape.weaponTop / 2;
  late.car = shape.carTop / 2;
  late.enemyKilled = 20;
  const auto record = testing_support::LateRecord(shape, late);
  testing_support::WriteRecord(dir / "prefs.sqlite3", record);

  app::AppOptions o = apptest::BotOptions(dir / "prefs.sqlite3", 3);
  app::GameSession session(o);
  for (int i = 0; i < 60 * 120; ++i) session.Frame(kFrame);
  scenes::GameSceneProbe& probe = *session.Probe();
  const auto& now = *probe.Record();
  EXPECT_LT(probe.BoxEntryCount(), record.DetailsInTrash->size() - 20) << "entries were taken";
  EXPECT_GT(now.WeaponLevel + now.CarLevel, record.WeaponLevel + record.CarLevel) << "and put to use";
  EXPECT_GE(now.EnemyKilled, record.EnemyKilled + 2) << "every bonus choice was answered";
  EXPECT_EQ(probe.BoxEntryCount(), now.DetailsInTrash->size());
  session.Finish();
}

}  // namespace
