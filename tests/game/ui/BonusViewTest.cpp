// The bonus choice on the real scene: it appears after a kill, fades in, pops its buttons,
// and exactly one press grants its bonus and brings exactly one enemy.
#include "engine/core/Scene.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UIImage.h"
#include "game/merge/DetailGrid.h"
#include "game/storage/PlayerData.h"
#include "game/ui/BonusView.h"
#include "tests/game/CombatTestSupport.h"

#include "tests/support/ShippedConfigs.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>

namespace {

using combat_test::LiveEnemies;
using Plugins::Code::UI::BonusView;
using scenes::BonusKind;
using testing_support::GameSceneFixture;

// Kills the first enemy and waits until the buttons take a press.
BonusView& Offer(GameSceneFixture& game) {
  game.Step();
  combat_test::Kill(*combat_test::LiveEnemy(game.Scene()));
  EXPECT_TRUE(game.RunUntil([&] { return game.BonusButtonsReady(); }, 60 * 3));
  return *game.Probe().BonusView();
}

int FreeCells(GameSceneFixture& game) {
  const auto board = game.Board();
  return static_cast<int>(std::count(board.begin(), board.end(), std::nullopt));
}

TEST(BonusView, FadesInThenPopsTheButtonsOneAfterAnother) {
  GameSceneFixture game;
  game.Step();
  BonusView& view = *game.Probe().BonusView();
  EXPECT_FALSE(game.BonusViewShown());
  combat_test::Kill(*combat_test::LiveEnemy(game.Scene()));
  ASSERT_TRUE(game.BonusViewShown());
  EXPECT_EQ(view.tint->Alpha(), 0.f);
  EXPECT_EQ(view.getDetailButton->Node().LocalScale(), engine::Vec3(0.f));
  // The kill has its moment first: the tint waits, the view already up.
  ASSERT_GT(view.showDelay, 0.f);
  game.RunSeconds(view.showDelay * 0.9f);
  EXPECT_EQ(view.tint->Alpha(), 0.f);
  EXPECT_TRUE(game.BonusViewShown());
  game.RunSeconds(view.showDelay * 0.1f + view.fadeTime + 0.05f);
  EXPECT_NEAR(view.tint->Alpha(), view.fadeForce, 1e-4f);
  game.RunSeconds(view.buttonScaleTime * 1.2f);
  // The first is up, the last still waits for its turn.
  EXPECT_NEAR(view.getDetailButton->Node().LocalScale().x, 1.f, 1e-3f);
  EXPECT_EQ(view.upgradeFireRateButton->Node().LocalScale(), engine::Vec3(0.f));
  ASSERT_TRUE(game.RunUntil([&] { return game.BonusButtonsReady(); }, 60 * 2));
}

TEST(BonusView, OnePressGrantsItsBonusAndASecondPressDoesNothing) {
  GameSceneFixture game;
  BonusView& view = Offer(game);
  const float income = game.Record().IncomeMultiplier;
  ASSERT_TRUE(game.ClickBonus(BonusKind::FireRate));
  EXPECT_FLOAT_EQ(game.Record().FireRateMultiplier, 1.f + testing_support::ShippedConfigs().upgrade.AdditionalFireRate());
  EXPECT_FALSE(game.BonusViewShown());
  EXPECT_FALSE(view.upgradeEnemyKillBonusButton->Interactable());
  EXPECT_EQ(LiveEnemies(game.Scene()).size(), 1u);
  // The view is gone and its buttons are locked: another press finds nothing to press.
  EXPECT_FALSE(game.ClickBonus(BonusKind::Income));
  view.upgradeEnemyKillBonusButton->OnPointerClick({});
  EXPECT_FLOAT_EQ(game.Record().IncomeMultiplier, income);
  EXPECT_EQ(LiveEnemies(game.Scene()).size(), 1u);
}

TEST(BonusView, MultipliersAddUpAcrossChoices) {
  GameSceneFixture game;
  for (int i = 0; i < 3; ++i) {
    Offer(game);
    ASSERT_TRUE(game.ClickBonus(i < 2 ? BonusKind::FireRate : BonusKind::Income));
  }
  const auto& upgrade = testing_support::ShippedConfigs().upgrade;
  const float fireRate = 1.f + upgrade.AdditionalFireRate() + upgrade.AdditionalFireRate();
  EXPECT_FLOAT_EQ(game.Record().FireRateMultiplier, fireRate);
  EXPECT_FLOAT_EQ(game.Record().IncomeMultiplier, 1.f + upgrade.AdditionalEnemyDeadBonusMultiplier());
  const auto stored = nlohmann::json::parse(game.StoredRecordText());
  EXPECT_FLOAT_EQ(stored.at("FireRateMultiplier").get<float>(), fireRate);
}

TEST(BonusView, TheFreePartLandsOnTheBoardAndAFullBoardStillBringsTheNextEnemy) {
  GameSceneFixture game;
  Offer(game);
  const int free = FreeCells(game);
  ASSERT_GT(free, 0);
  ASSERT_TRUE(game.ClickBonus(BonusKind::Detail));
  EXPECT_EQ(FreeCells(game), free - 1);

  auto& grid = game.Grid();
  while (grid.FreeSlotsCount() > 0) grid.CreateDetailWithLevel(3);
  combat_test::Kill(*combat_test::LiveEnemy(game.Scene()));
  ASSERT_TRUE(game.RunUntil([&] { return game.BonusButtonsReady(); }, 60 * 3));
  ASSERT_TRUE(game.ClickBonus(BonusKind::Detail));
  EXPECT_EQ(grid.FreeSlotsCount(), 0);
  EXPECT_FALSE(game.BonusViewShown());
  EXPECT_EQ(LiveEnemies(game.Scene()).size(), 1u);
}

}  // namespace
