// The workshop board grows with the car: a new game opens the first stage's cells in the
// authored order, a car stage that names more cells opens them at once, and cells never close
// again. Played on the board as the game's content authors it.
#include "tests/support/GameSceneFixture.h"

#include "game/merge/DetailGrid.h"
#include "game/merge/Slot.h"
#include "game/storage/PlayerData.h"
#include "persistent_storage/JsonCodec.h"
#include "scenes/GameConfigs.h"
#include "tests/support/ShippedConfigs.h"

#include <gtest/gtest.h>

namespace {

using testing_support::GameSceneFixture;
using scenes::DragTarget;
using Plugins::Code::User::PlayerData;

const scenes::content::CarData& Car() {
  return testing_support::ShippedConfigs().content.car;
}
int CellsAt(int carLevel) { return *Car().stages.at(static_cast<size_t>(carLevel)).workshopCells; }
// The first car level whose stage opens more cells than the one before.
int FirstGrowingStage() {
  for (size_t i = 1; i < Car().stages.size(); ++i)
    if (*Car().stages[i].workshopCells > *Car().stages[i - 1].workshopCells) return static_cast<int>(i);
  return -1;
}

GameSceneFixture::Options Saved(float money, int car, std::vector<PlayerData::SlotData> details = {}) {
  PlayerData data;
  data.Money = money;
  data.CurrentDetailPrice = 10;
  data.IncomeMultiplier = data.FireRateMultiplier = 1.f;
  data.CarLevel = car;
  data.TapWasShown = data.DetailMergeTutorialWasShown = data.WeaponMergeTutorialWasShown = data.BoxTutorialWasShown = true;
  data.Details = std::move(details);
  data.DetailsInTrash.emplace();
  GameSceneFixture::Options options;
  options.storedRecord = PersistentStorage::ToJson(data);
  options.wholeBoardOpen = false;
  return options;
}

std::vector<engine::Vec2i> OpenCells(GameSceneFixture& game) {
  std::vector<engine::Vec2i> open;
  for (const auto& slot : game.Probe().Grid()->Slots())
    if (slot->IsOpen()) open.emplace_back(slot->GridPosition().x, slot->GridPosition().z);
  return open;
}

TEST(GrowingBoardTest, ANewBoardOpensTheFirstStagesCellsAndBuysFillOnlyThem) {
  ASSERT_GT(FirstGrowingStage(), 0) << "the content grows the board";
  ASSERT_GE(Car().workshopOpenOrder.size(), static_cast<size_t>(CellsAt(0)));
  GameSceneFixture game(Saved(1e6f, 0));
  game.Step();
  // The open cells are the first ones of the authored order.
  std::vector<engine::Vec2i> expected;
  for (int i = 0; i < CellsAt(0); ++i) expected.emplace_back(Car().workshopOpenOrder[i][0], Car().workshopOpenOrder[i][1]);
  auto open = OpenCells(game);
  std::sort(expected.begin(), expected.end(), [](auto a, auto b) { return a.x != b.x ? a.x < b.x : a.y < b.y; });
  EXPECT_EQ(open, expected);
  EXPECT_EQ(game.Probe().Grid()->FreeSlotsCount(), CellsAt(0));

  // Buying fills the open cells in slot order, then the button goes dark.
  for (size_t i = 0; i < open.size(); ++i) {
    ASSERT_TRUE(game.BuyInteractable()) << i;
    ASSERT_TRUE(game.ClickBuy());
    EXPECT_EQ(game.LevelAt(open[i].x, open[i].y), 0) << "cell " << i;
  }
  EXPECT_FALSE(game.BuyInteractable());
  EXPECT_EQ(game.Probe().Grid()->FreeSlotsCount(), 0) << "closed cells are not free";

  // A detail let go over a closed cell goes back to its own.
  const engine::Vec2i closed = [&] {
    for (const auto& slot : game.Probe().Grid()->Slots())
      if (!slot->IsOpen()) return engine::Vec2i(slot->GridPosition().x, slot->GridPosition().z);
    return engine::Vec2i(-1, -1);
  }();
  ASSERT_TRUE(game.Drag(open[0], DragTarget::Cell(closed.x, closed.y)));
  EXPECT_EQ(game.LevelAt(open[0].x, open[0].y), 0);
  EXPECT_FALSE(game.LevelAt(closed.x, closed.y).has_value());
}

TEST(GrowingBoardTest, ACarStageThatNamesMoreCellsOpensThemAtOnceAndForGood) {
  const int grow = FirstGrowingStage();
  ASSERT_GT(grow, 0);
  // The board holds a detail of the growing stage's level, ready for the car one level below.
  GameSceneFixture first(Saved(1e6f, grow - 1));
  first.Step();
  const auto before = OpenCells(first);
  ASSERT_EQ(static_cast<int>(before.size()), CellsAt(grow - 1));
  first.Restart();  // new scene, same save: nothing opened by a restart alone
  first.Step();
  EXPECT_EQ(OpenCells(first), before);

  PlayerData::SlotData d{engine::Vec3i(before[0].x, 0, before[0].y), grow};
  GameSceneFixture game(Saved(0.f, grow - 1, {d}));
  game.Step();
  int raised = -1;
  game.Probe().Grid()->FreeSlotsChanged.Add([&](int count) { raised = count; });
  ASSERT_TRUE(game.Drag(before[0], DragTarget::Car()));
  EXPECT_EQ(game.Record().CarLevel, grow);
  EXPECT_EQ(static_cast<int>(OpenCells(game).size()), CellsAt(grow));
  EXPECT_EQ(raised, CellsAt(grow)) << "the buy button and the box hear of the new room";
  game.Restart();
  game.Step();
  EXPECT_EQ(static_cast<int>(OpenCells(game).size()), CellsAt(grow));
}

// A board saved before it grew with the car holds parts on cells its stage keeps closed:
// each such cell opens at load (no padlock under a part), buying goes on, and a part still
// merges away from it.
TEST(GrowingBoardTest, ACellHoldingASavedDetailOpensAtLoad) {
  const engine::Vec2i corner(3, 2);
  GameSceneFixture game(Saved(1000.f, 0, {{engine::Vec3i(corner.x, 0, corner.y), 2}, {engine::Vec3i(1, 0, 0), 2}}));
  game.Step();
  const auto* slot = game.Probe().Grid()->GetSlot({corner.x, 0, corner.y});
  EXPECT_TRUE(slot->IsOpen()) << "a padlock under a saved part";
  EXPECT_EQ(game.LevelAt(corner.x, corner.y), 2);
  ASSERT_TRUE(game.Drag(corner, DragTarget::Cell(1, 0)));
  EXPECT_EQ(game.LevelAt(1, 0), 3);
  EXPECT_FALSE(game.LevelAt(corner.x, corner.y).has_value());
  // It stays open: a part can go back there.
  ASSERT_TRUE(game.Drag({1, 0}, DragTarget::Cell(corner.x, corner.y)));
  EXPECT_EQ(game.LevelAt(corner.x, corner.y), 3);
}

// A closed cell takes nothing, not even a merge onto a part of the same level in it.
TEST(GrowingBoardTest, AMergeNeverLandsInAClosedCell) {
  const engine::Vec2i corner(3, 2);
  GameSceneFixture game(Saved(0.f, 0, {{engine::Vec3i(corner.x, 0, corner.y), 2}, {engine::Vec3i(1, 0, 0), 2}}));
  game.Step();
  auto* slot = game.Probe().Grid()->GetSlot({corner.x, 0, corner.y});
  slot->SetOpen(false);  // as a board whose stage closes a cell under a part would be
  ASSERT_TRUE(game.Drag({1, 0}, DragTarget::Cell(corner.x, corner.y)));
  EXPECT_EQ(game.LevelAt(corner.x, corner.y), 2) << "the merge landed in a closed cell";
  EXPECT_EQ(game.LevelAt(1, 0), 2);
}

}  // namespace
