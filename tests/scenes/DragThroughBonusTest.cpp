// A drag that is under way when a kill brings the bonus choice up goes on: the part follows
// the finger and merges where it is dropped, as if the choice had not appeared.
#include "engine/core/Scene.h"
#include "engine/ui/PointerRouter.h"
#include "game/merge/DetailGrid.h"
#include "game/player/PlayerDataHolder.h"
#include "tests/game/CombatTestSupport.h"
#include "tests/support/GameSceneFixture.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using testing_support::GameSceneFixture;

TEST(DragThroughBonusTest, TheBonusChoiceAppearingMidDragDoesNotCancelTheDrag) {
  GameSceneFixture game;
  game.Step(2);
  game.Holder().AddMoney(1000.f);
  game.Step(1);
  ASSERT_TRUE(game.ClickBuy());
  ASSERT_TRUE(game.ClickBuy());
  ASSERT_TRUE(game.RunUntil([&] { return combat_test::LiveEnemy(game.Scene()) != nullptr; }, 60 * 10));
  std::vector<engine::Vec2i> parts;
  for (const auto& cell : game.Probe().Cells())
    if (game.LevelAt(cell.x, cell.y) == 0) parts.push_back(cell);
  ASSERT_EQ(parts.size(), 2u);
  const engine::Vec2 from = *game.Probe().CellPoint(parts[0].x, parts[0].y);
  const engine::Vec2 to = *game.Probe().CellPoint(parts[1].x, parts[1].y);
  auto& router = game.Scene().Service<engine::PointerRouter>();
  router.PointerDown(from);
  for (int i = 1; i <= 3; ++i) {
    router.PointerMove(from + (to - from) * (0.1f * static_cast<float>(i)));
    game.Step(1);
  }
  combat_test::Kill(*combat_test::LiveEnemy(game.Scene()));
  ASSERT_TRUE(game.RunUntil([&] { return game.BonusViewShown(); }, 60 * 4));
  game.Step(30);  // the choice pops up while the finger still holds the part
  for (int i = 4; i <= 10; ++i) {
    router.PointerMove(from + (to - from) * (0.1f * static_cast<float>(i)));
    game.Step(1);
  }
  router.PointerUp(to);
  game.Step(2);
  EXPECT_EQ(game.LevelAt(parts[1].x, parts[1].y), 1) << "merged where it was dropped";
  EXPECT_EQ(game.LevelAt(parts[0].x, parts[0].y), std::nullopt);
}

}  // namespace
