// The game scene as the camera frames it, and the fixture's fingers reaching every target:
// the road band shows the car and the enemy, the workshop band the board and the box, and
// every gesture the scripts and the autoplayer use lands where it should.
#include "engine/core/Scene.h"
#include "engine/view/SceneCamera.h"
#include "game/car/Player.h"
#include "game/player/PlayerDataHolder.h"
#include "game/storage/PlayerData.h"
#include "scenes/Layout.h"
#include "tests/support/GameSceneFixture.h"

#include <gtest/gtest.h>

namespace {

using scenes::DragTarget;
using testing_support::GameSceneFixture;
namespace layout = scenes::layout;

engine::Vec3 Screen(GameSceneFixture& game, engine::Vec3 world) {
  return engine::SceneCamera::Main(game.Scene())->WorldToScreenPoint(world);
}

bool InRoadBand(engine::Vec3 p) {
  return p.z > 0.f && p.x > 0.f && p.x < layout::kScreenWidth && p.y > layout::kRoadViewBottom &&
         p.y < layout::kRoadViewTop;
}

bool InWorkshopBand(engine::Vec2 p) {
  return p.x > 0.f && p.x < layout::kScreenWidth && p.y > 0.f && p.y < layout::kWorkshopTop;
}

TEST(GameSceneLayoutTest, CameraFramesTheRoadAboveTheWorkshop) {
  GameSceneFixture game;
  game.Step(2);
  auto* player = game.Probe().Player();
  ASSERT_NE(player, nullptr);
  const engine::Vec3 car = Screen(game, player->Node().Position());
  EXPECT_TRUE(InRoadBand(car)) << car.x << "," << car.y;
  // The car sits in the lower third of the road band.
  EXPECT_LT(car.y, layout::kRoadViewBottom + (layout::kRoadViewTop - layout::kRoadViewBottom) / 3.f);
  // The enemy range in front of it, on the road, below the top bar.
  for (float z : {layout::kEnemyMinZ, layout::kEnemyMaxZ})
    for (float x : {-1.f, 0.f, 1.f}) {
      const engine::Vec3 p = Screen(game, {x, 0.8f, z});
      EXPECT_TRUE(InRoadBand(p)) << "x " << x << " z " << z << " -> " << p.x << "," << p.y;
    }
  // Every cell of the board and the box are in the workshop band.
  for (const auto& cell : game.Probe().Cells()) {
    const auto p = game.Probe().CellPoint(cell.x, cell.y);
    ASSERT_TRUE(p) << cell.x << "," << cell.y;
    EXPECT_TRUE(InWorkshopBand(*p)) << cell.x << "," << cell.y << " -> " << p->x << "," << p->y;
  }
  const auto box = game.Probe().BoxPoint();
  ASSERT_TRUE(box);
  EXPECT_TRUE(InWorkshopBand(*box));
  const auto buy = game.Probe().BuyPoint();
  ASSERT_TRUE(buy);
  EXPECT_LT(buy->y, game.Probe().CellPoint(0, 0)->y) << "the buy button is below the board";
  const auto tap = game.Probe().TapPoint();
  ASSERT_TRUE(tap);
  EXPECT_GT(tap->y, layout::kRoadViewBottom);
}

TEST(GameSceneLayoutTest, EveryDropTargetIsReachable) {
  GameSceneFixture game;
  game.Step(2);
  for (const DragTarget& t : {DragTarget::Weapon(), DragTarget::Car(), DragTarget::Box(), DragTarget::Off()})
    EXPECT_TRUE(game.Probe().TargetPoint(t)) << static_cast<int>(t.kind);
  // The weapon, the car and the box are told apart on screen.
  const auto weapon = *game.Probe().TargetPoint(DragTarget::Weapon());
  const auto car = *game.Probe().TargetPoint(DragTarget::Car());
  EXPECT_GT(glm::distance(weapon, car), 10.f);
}

// One pass over every gesture of the scripts, through the pointer router and ray casts.
TEST(GameSceneLayoutTest, FingerGesturesBuyMergeUpgradeAndUseTheBox) {
  GameSceneFixture game;
  game.Step(2);
  game.Holder().AddMoney(1000.f);
  game.Step(1);
  ASSERT_TRUE(game.ClickBuy());
  ASSERT_TRUE(game.ClickBuy());
  EXPECT_EQ(game.LevelAt(0, 0), 0);
  EXPECT_EQ(game.LevelAt(0, 1), 0);

  ASSERT_TRUE(game.Drag({0, 1}, DragTarget::Cell(0, 0)));
  EXPECT_EQ(game.LevelAt(0, 0), 1);
  EXPECT_EQ(game.LevelAt(0, 1), std::nullopt);

  ASSERT_TRUE(game.Drag({0, 0}, DragTarget::Weapon()));
  EXPECT_EQ(game.Record().WeaponLevel, 1);
  EXPECT_EQ(game.LevelAt(0, 0), std::nullopt);

  ASSERT_TRUE(game.ClickBuy());
  ASSERT_TRUE(game.Drag({0, 0}, DragTarget::Car()));
  EXPECT_EQ(game.Record().CarLevel, 0) << "a level-0 detail is refused by a level-0 car";
  EXPECT_EQ(game.LevelAt(0, 0), 0) << "and goes back to its cell";

  ASSERT_TRUE(game.Drag({0, 0}, DragTarget::Off()));
  EXPECT_EQ(game.LevelAt(0, 0), 0) << "let go beside the board, it goes back";

  ASSERT_TRUE(game.Drag({0, 0}, DragTarget::Box()));
  EXPECT_EQ(game.BoxPanel(), std::vector<int>{0});
  ASSERT_TRUE(game.Record().DetailsInTrash);
  EXPECT_EQ(*game.Record().DetailsInTrash, std::vector<int32_t>{0});
  EXPECT_EQ(game.LevelAt(0, 0), std::nullopt);

  ASSERT_TRUE(game.ClickBox());
  EXPECT_TRUE(game.Probe().BoxPanelOpen());
  ASSERT_TRUE(game.ClickBoxEntry(0));
  EXPECT_EQ(game.LevelAt(0, 0), 0);
  EXPECT_TRUE(game.BoxPanel().empty());
  EXPECT_FALSE(game.Probe().BoxPanelOpen()) << "the empty panel closes by itself";
}

TEST(GameSceneLayoutTest, RestartKeepsTheBoardWithAndWithoutTheQuitStep) {
  GameSceneFixture game;
  game.Step(2);
  game.Holder().AddMoney(100.f);
  game.Step(1);
  ASSERT_TRUE(game.ClickBuy());
  game.Step(1);
  game.Restart(/*quit=*/false);
  game.Step(1);
  EXPECT_EQ(game.LevelAt(0, 0), 0);
  EXPECT_TRUE(game.Record().TapWasShown);
  game.Restart(/*quit=*/true);
  game.Step(1);
  EXPECT_EQ(game.LevelAt(0, 0), 0);
}

}  // namespace
