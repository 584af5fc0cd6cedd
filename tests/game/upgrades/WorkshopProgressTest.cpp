// The end of the workshop: once the weapon and the car stand at their last stage no detail has
// a use, so the buy button says the workshop is complete and sells nothing, and the bonus
// choice offers no free detail; a save that is not there yet keeps both.
#include "tests/support/GameSceneFixture.h"

#include "engine/core/Scene.h"
#include "engine/core/SceneNode.h"
#include "engine/di/InjectionContainer.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UIButton.h"
#include "game/merge/Workshop.h"
#include "game/storage/PlayerData.h"
#include "game/ui/BonusView.h"
#include "game/ui/BuyDetailButton.h"
#include "game/upgrades/WorkshopProgress.h"
#include "persistent_storage/JsonCodec.h"
#include "scenes/GameConfigs.h"
#include "tests/support/ShippedConfigs.h"

#include <gtest/gtest.h>

namespace {

using testing_support::GameSceneFixture;
using Plugins::Code::User::PlayerData;

struct Tops {
  int weapon, car;
};
Tops ContentTops() {
  const scenes::GameConfigs& configs = testing_support::ShippedConfigs();
  return {configs.weapons.back().Level(), static_cast<int>(configs.content.car.stages.size()) - 1};
}

GameSceneFixture::Options Saved(int weapon, int car, std::vector<PlayerData::SlotData> details = {}) {
  PlayerData data;
  data.Money = 1e6f;
  data.CurrentDetailPrice = 10;
  data.IncomeMultiplier = data.FireRateMultiplier = 1.f;
  data.WeaponLevel = weapon;
  data.CarLevel = car;
  data.TapWasShown = data.DetailMergeTutorialWasShown = data.WeaponMergeTutorialWasShown = data.BoxTutorialWasShown = true;
  data.Details = std::move(details);
  data.DetailsInTrash.emplace();
  GameSceneFixture::Options options;
  options.storedRecord = PersistentStorage::ToJson(data);
  return options;
}

Plugins::Code::User::Upgrades::WorkshopProgress& Progress(GameSceneFixture& game) {
  return *game.Scene().Service<engine::InjectionContainer>().TryResolve<Plugins::Code::User::Upgrades::WorkshopProgress>();
}

bool ShowsComplete(GameSceneFixture& game) {
  const auto* buy = game.Probe().BuyButton();
  return buy->complete && buy->complete->ActiveInHierarchy() && !buy->text->Node().ActiveInHierarchy();
}

TEST(WorkshopProgressTest, ACompleteSaveSellsNothingAndOffersNoFreeDetail) {
  const Tops tops = ContentTops();
  GameSceneFixture game(Saved(tops.weapon, tops.car));
  game.Step();
  EXPECT_TRUE(Progress(game).IsComplete());
  EXPECT_TRUE(ShowsComplete(game));
  EXPECT_FALSE(game.BuyInteractable()) << "money and room, but nothing to use a detail on";
  const int price = game.Record().CurrentDetailPrice;
  // The buy button's place offers the next round instead; the workshop itself sells nothing.
  EXPECT_TRUE(game.Probe().RebuildOffered());
  EXPECT_FALSE(game.Scene().Service<engine::InjectionContainer>().TryResolve<Plugins::Code::Merge::Workshop>()->Buy());
  EXPECT_EQ(game.Record().CurrentDetailPrice, price);

  ASSERT_TRUE(game.RunUntil([&] { return game.BonusButtonsReady(); }, 60 * 60)) << "a kill brings the choice";
  auto* view = game.Probe().BonusView();
  EXPECT_FALSE(view->getDetailButton->Interactable());
  EXPECT_TRUE(view->upgradeEnemyKillBonusButton->Interactable());
  EXPECT_TRUE(view->upgradeFireRateButton->Interactable());
}

TEST(WorkshopProgressTest, TheLastUpgradeCompletesTheWorkshopAtOnce) {
  const Tops tops = ContentTops();
  // The weapon at its top; the car one stage short, with the detail it needs on the board.
  GameSceneFixture game(Saved(tops.weapon, tops.car - 1, {{engine::Vec3i(1, 0, 0), tops.car}}));
  game.Step();
  EXPECT_FALSE(Progress(game).IsComplete());
  EXPECT_FALSE(ShowsComplete(game));
  EXPECT_TRUE(game.BuyInteractable());
  int raised = 0;
  Progress(game).OnCompleted.Add([&] { ++raised; });
  ASSERT_TRUE(game.Drag({1, 0}, scenes::DragTarget::Car()));
  EXPECT_EQ(game.Record().CarLevel, tops.car);
  EXPECT_EQ(raised, 1);
  EXPECT_TRUE(ShowsComplete(game));
  EXPECT_FALSE(game.BuyInteractable());
}

}  // namespace
