// The workshop in the real game scene, played with a finger: buying until the board is full,
// drops on the weapon and the car, the box round trip, and a run killed without its quit step.
#include "tests/support/GameSceneFixture.h"

#include "engine/core/Scene.h"
#include "engine/core/SceneNode.h"
#include "engine/platform/PreferenceStore.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UIButton.h"
#include "game/merge/DetailGrid.h"
#include "game/storage/PlayerData.h"
#include "game/ui/BuyDetailButton.h"
#include "game/upgrades/CarUpgradableMarker.h"
#include "game/upgrades/CarUpgrade.h"
#include "game/upgrades/WeaponUpgrade.h"
#include "persistent_storage/JsonCodec.h"
#include "scenes/GameConfigs.h"
#include "tests/support/ShippedConfigs.h"

#include <gtest/gtest.h>

namespace {

using testing_support::GameSceneFixture;
using scenes::DragTarget;
using Plugins::Code::User::PlayerData;
using Board = std::vector<std::optional<int>>;

// The highest levels the game's content gives the weapon and the car.
const scenes::GameConfigs& Configs() { return testing_support::ShippedConfigs(); }
int HighestWeaponLevel() { return Configs().weapons.back().Level(); }
int HighestCarLevel() { return static_cast<int>(Configs().content.car.stages.size()) - 1; }

// Every lesson already shown, so the hand stays out of the way; the board holds `levels` in
// slot order (x-major over the 4 x 3 board).
GameSceneFixture::Options Saved(float money, Board levels = {}, int weapon = 0, int car = 0,
                                std::vector<int32_t> trash = {}) {
  PlayerData data;
  data.Money = money;
  data.CurrentDetailPrice = 10;
  data.IncomeMultiplier = 1.f;
  data.FireRateMultiplier = 1.f;
  data.WeaponLevel = weapon;
  data.CarLevel = car;
  data.TapWasShown = data.DetailMergeTutorialWasShown = data.WeaponMergeTutorialWasShown = data.BoxTutorialWasShown = true;
  data.Details.emplace();
  for (size_t i = 0; i < levels.size(); ++i)
    data.Details->push_back({engine::Vec3i(static_cast<int>(i) / 3, 0, static_cast<int>(i) % 3), levels[i]});
  data.DetailsInTrash = std::move(trash);
  GameSceneFixture::Options options;
  options.storedRecord = PersistentStorage::ToJson(data);
  return options;
}

PlayerData Stored(GameSceneFixture& game) {
  std::string error;
  auto data = PersistentStorage::FromJson<PlayerData>(game.StoredRecordText(), error);
  EXPECT_TRUE(data) << error;
  return data.value_or(PlayerData{});
}

TEST(WorkshopSceneTest, BuyingFillsTheBoardInSlotOrderUntilTheButtonGoesDark) {
  GameSceneFixture game(Saved(1e6f));
  game.Step();
  const auto cells = game.Probe().Cells();
  ASSERT_EQ(cells.size(), 12u);
  for (size_t i = 0; i < cells.size(); ++i) {
    ASSERT_TRUE(game.BuyInteractable()) << i;
    ASSERT_TRUE(game.ClickBuy());
    EXPECT_EQ(game.LevelAt(cells[i].x, cells[i].y), 0) << "cell " << i;
    if (i + 1 < cells.size()) {
      EXPECT_FALSE(game.LevelAt(cells[i + 1].x, cells[i + 1].y).has_value());
    }
  }
  EXPECT_EQ(cells[1], engine::Vec2i(0, 1));  // x-major: along z first
  EXPECT_FALSE(game.BuyInteractable());
  const float money = game.Record().Money;
  game.ClickBuy();
  EXPECT_EQ(game.Record().Money, money);
  // The price label shows the next price, without a currency sign.
  auto* buy = game.Probe().BuyButton();
  EXPECT_EQ(buy->text->Text(), std::to_string(game.Record().CurrentDetailPrice));
  // A merge frees a cell and the button lights again.
  ASSERT_TRUE(game.Drag({0, 0}, DragTarget::Cell(0, 1)));
  EXPECT_TRUE(game.BuyInteractable());
}

TEST(WorkshopSceneTest, TheWeaponSkipsLevelsUpToItsHighest) {
  const int above = HighestWeaponLevel() + 1;
  GameSceneFixture game(Saved(0.f, {3, std::nullopt, 0}));
  game.Step();
  // Made in play: a saved level that the content lacks is repaired when the board loads.
  game.Grid().CreateDetailWithLevel(above);
  auto* weapon = game.Probe().WeaponUpgrade();
  ASSERT_TRUE(game.Drag({0, 2}, DragTarget::Weapon()));  // level 0: refused
  EXPECT_EQ(game.LevelAt(0, 2), 0);
  ASSERT_TRUE(game.Drag({0, 1}, DragTarget::Weapon()));  // above every weapon
  EXPECT_EQ(game.LevelAt(0, 1), above);
  ASSERT_TRUE(game.Drag({0, 0}, DragTarget::Weapon()));  // level 3 from 0 at once
  EXPECT_FALSE(game.LevelAt(0, 0).has_value());
  EXPECT_EQ(weapon->CurrentLevel(), 3);
  EXPECT_EQ(Stored(game).WeaponLevel, 3);
}

TEST(WorkshopSceneTest, TheCarStepsOneLevelAtATime) {
  const int above = HighestCarLevel() + 1;
  GameSceneFixture game(Saved(0.f, {2, 0, std::nullopt}));
  game.Step();
  game.Grid().CreateDetailWithLevel(above);  // in play, as above
  auto* car = game.Probe().CarUpgrade();
  ASSERT_TRUE(game.Drag({0, 1}, DragTarget::Car()));  // the car's own level: refused
  EXPECT_EQ(game.LevelAt(0, 1), 0);
  ASSERT_TRUE(game.Drag({0, 2}, DragTarget::Car()));  // above the last car level
  EXPECT_EQ(game.LevelAt(0, 2), above);
  ASSERT_TRUE(game.Drag({0, 0}, DragTarget::Car()));
  EXPECT_FALSE(game.LevelAt(0, 0).has_value());
  EXPECT_EQ(car->CurrentLevel(), 2);
  EXPECT_EQ(Stored(game).CarLevel, 2);
  // Only the body of level 2 is shown, now and after a restart that replays the levels.
  auto bodies = [&] {
    std::vector<bool> shown;
    for (auto* marker : game.Scene().FindComponents<Plugins::Code::User::Upgrades::CarUpgradableMarker>())
      shown.push_back(marker->TurnOn.front()->ActiveSelf());
    return shown;
  };
  std::vector<bool> onlyLevel2(static_cast<size_t>(HighestCarLevel() + 1), false);
  onlyLevel2[2] = true;
  EXPECT_EQ(bodies(), onlyLevel2);
  game.Restart();
  game.Step();
  EXPECT_EQ(game.Probe().CarUpgrade()->CurrentLevel(), 2);
  EXPECT_EQ(bodies(), onlyLevel2);
}

TEST(WorkshopSceneTest, TheBoxRoundTripKeepsTheRecordInStep) {
  GameSceneFixture game(Saved(0.f, {4, 1, 4}, 0, 0, {2, 0}));
  game.Step();
  EXPECT_EQ(game.BoxPanel(), (std::vector<int>{0, 2}));
  ASSERT_TRUE(game.Drag({0, 1}, DragTarget::Box()));
  EXPECT_EQ(Stored(game).DetailsInTrash, (std::vector<int32_t>{2, 0, 1}));
  EXPECT_EQ(game.BoxPanel(), (std::vector<int>{0, 1, 2}));
  ASSERT_TRUE(game.ClickBox());
  ASSERT_TRUE(game.Probe().BoxPanelOpen());
  ASSERT_TRUE(game.ClickBoxEntry(2));  // the level-2 entry, back into the first free cell
  EXPECT_EQ(game.LevelAt(0, 1), 2);
  EXPECT_EQ(Stored(game).DetailsInTrash, (std::vector<int32_t>{0, 1}));
  EXPECT_EQ(game.BoxPanel(), (std::vector<int>{0, 1}));
  ASSERT_TRUE(game.CloseBox());
  EXPECT_FALSE(game.Probe().BoxPanelOpen());
}

TEST(WorkshopSceneTest, AKilledRunKeepsEveryBoardChangeOfItsFrames) {
  GameSceneFixture game(Saved(1000.f));
  game.Step();
  ASSERT_TRUE(game.ClickBuy());
  ASSERT_TRUE(game.ClickBuy());
  ASSERT_TRUE(game.ClickBuy());
  ASSERT_TRUE(game.Drag({0, 0}, DragTarget::Cell(0, 1)));  // merge: level 1 in (0,0,1)
  ASSERT_TRUE(game.Drag({0, 2}, DragTarget::Box()));       // level 0 into the box
  game.Step();
  const Board board = game.Board();
  const float money = game.Record().Money;
  // No quit step: the process dies between frames.
  game.Restart(/*quit=*/false);
  game.Step();
  EXPECT_EQ(game.Board(), board);
  EXPECT_EQ(game.LevelAt(0, 1), 1);
  EXPECT_EQ(game.Record().Money, money);
  EXPECT_EQ(game.BoxPanel(), std::vector<int>{0});
  // Taking it back out and dying again: exactly one level-0 detail, on the board.
  ASSERT_TRUE(game.ClickBox());
  ASSERT_TRUE(game.ClickBoxEntry(0));
  game.Step();
  game.Restart(/*quit=*/false);
  game.Step();
  EXPECT_EQ(game.LevelAt(0, 0), 0);
  EXPECT_EQ(game.LevelAt(0, 1), 1);
  EXPECT_TRUE(game.BoxPanel().empty());
  EXPECT_TRUE(game.Record().DetailsInTrash->empty());
}

}  // namespace
