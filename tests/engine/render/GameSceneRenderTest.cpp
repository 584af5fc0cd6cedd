// A scripted moment of the real game scene, drawn through SDL's offscreen driver: the
// picture is a picture (not blank), and the UI is drawn where the layout puts it, at phone
// sizes and in a landscape window. No stored images: each check looks for what must be there.
#include "OffscreenRenderer.h"

#include "engine/ui/Canvas.h"
#include "scenes/GameSceneProbe.h"
#include "scenes/Layout.h"
#include "tests/support/GameSceneFixture.h"
#include "tests/support/ParamNames.h"

#include <gtest/gtest.h>

#include <string>

using namespace rendertest;
using testing_support::GameSceneFixture;
namespace layout = scenes::layout;

namespace {

// Pixels that changed by more than `threshold` between two pictures, in a region.
float ChangedShare(const Picture& a, const Picture& b, Vec2 min, Vec2 max, float threshold = 0.08f) {
  int n = 0, changed = 0;
  for (int y = static_cast<int>(min.y); y < static_cast<int>(max.y); ++y)
    for (int x = static_cast<int>(min.x); x < static_cast<int>(max.x); ++x) {
      if (x < 0 || y < 0 || x >= a.size.x || y >= a.size.y) continue;
      ++n;
      if (Distance(a.At(x, y), b.At(x, y)) > threshold) ++changed;
    }
  return n ? static_cast<float>(changed) / static_cast<float>(n) : 0.f;
}

void SetScreenUi(Scene& scene, bool on) {
  for (Canvas* c : scene.FindComponents<Canvas>())
    if (c->mode == Canvas::Mode::Screen) c->SetEnabled(on);
}

class GameSceneRenderTest : public ::testing::TestWithParam<Vec2i> {
 protected:
  // A fight: a few taps, the enemy on the road, the workshop waiting for a purchase.
  void PlayToAFight(GameSceneFixture& game) {
    game.Step(30);
    for (int i = 0; i < 8; ++i) {
      game.Tap();
      game.Step(4);
    }
    ASSERT_TRUE(game.RunUntil([&] { return game.EnemyOnRoad().has_value(); }, 60 * 20)) << "no enemy arrived";
    game.Step(20);
  }
};

}  // namespace

TEST_P(GameSceneRenderTest, AFightShowsTheWorldAndTheUiInItsPlaces) {
  REQUIRE_OFFSCREEN_GL();
  const Vec2i size = GetParam();
  GameSceneFixture game;
  game.Scene().SetScreenSize(Vec2(size));
  PlayToAFight(game);
  const std::string name = "game_" + std::to_string(size.x) + "x" + std::to_string(size.y);

  const Picture full = OffscreenRenderer::Get().Render(game.Scene());
  OffscreenRenderer::Dump(full, name);
  SetScreenUi(game.Scene(), false);
  const Picture world = OffscreenRenderer::Get().Render(game.Scene());
  OffscreenRenderer::Dump(world, name + "_world");
  SetScreenUi(game.Scene(), true);

  const Vec2 screen(size);
  // Not blank: the world alone has many colours, in the road view and in the workshop.
  EXPECT_GT(world.Colours({0.f, screen.y * 0.45f}, {screen.x, screen.y * 0.9f}), 40) << "road view";
  EXPECT_GT(world.Colours({0.f, 0.f}, {screen.x, screen.y * 0.4f}), 10) << "workshop";

  // The top bar's money counter, top left on every screen, with text (many shades where
  // glyph edges are).
  const float k = std::min(screen.x / layout::kScreenWidth, screen.y / layout::kScreenHeight);
  const Vec2 moneyMin(0.f, screen.y - layout::kTopBarHeight * k), moneyMax(200.f * k, screen.y);
  EXPECT_GT(ChangedShare(full, world, moneyMin, moneyMax), 0.5f) << "the top bar is drawn";
  EXPECT_GT(full.Colours(moneyMin, moneyMax), 25) << "the money text";

  // The buy button, where the finger would press it: drawn over the table, and unlike it.
  const auto buy = game.Probe().BuyPoint();
  ASSERT_TRUE(buy.has_value());
  const Vec2 half = layout::kBuyButtonSize * 0.4f * k;
  EXPECT_GT(ChangedShare(full, world, *buy - half, *buy + half), 0.6f) << "the buy button is drawn where it is hit";
  EXPECT_GT(full.Colours(*buy - half, *buy + half), 12) << "the price on it";

  // The UI stays in its places: most of the road view and the board show the world.
  EXPECT_LT(ChangedShare(full, world, {0.f, 0.f}, screen), 0.5f);
}

TEST(GameSceneRenderStateTest, ThePictureFollowsTheGame) {
  REQUIRE_OFFSCREEN_GL();
  // A saved game with money to spend and the tap lesson done.
  GameSceneFixture::Options options;
  options.storedRecord = R"({"WeaponLevel":0,"CarLevel":0,"Money":100.0,"CurrentDetailPrice":10,)"
                         R"("IncomeMultiplier":1.0,"FireRateMultiplier":1.0,"EnemyKilled":0,"LastEnemyOrder":0,)"
                         R"("Details":[],"DetailsInTrash":[],"TapWasShown":true,"DetailMergeTutorialWasShown":false,)"
                         R"("WeaponMergeTutorialWasShown":false,"BoxTutorialWasShown":false})";
  GameSceneFixture game(options);
  game.Step(30);
  ASSERT_TRUE(game.BuyInteractable());
  const Picture before = OffscreenRenderer::Get().Render(game.Scene());
  ASSERT_TRUE(game.ClickBuy());
  game.Step(60);
  const Picture after = OffscreenRenderer::Get().Render(game.Scene());
  OffscreenRenderer::Dump(after, "game_bought");
  // The new detail stands on a cell of the board.
  bool found = false;
  for (const auto& cell : game.Probe().Cells()) {
    if (!game.LevelAt(cell.x, cell.y)) continue;
    const auto at = game.Probe().CellPoint(cell.x, cell.y);
    ASSERT_TRUE(at.has_value());
    EXPECT_GT(ChangedShare(before, after, *at - 8.f, *at + 8.f), 0.3f) << "cell " << cell.x << "," << cell.y;
    found = true;
  }
  EXPECT_TRUE(found) << "the purchase put a detail on the board";
}

INSTANTIATE_TEST_SUITE_P(Screens, GameSceneRenderTest,
                         ::testing::Values(Vec2i(540, 960), Vec2i(1080, 1920), Vec2i(960, 540)),
                         [](const ::testing::TestParamInfo<Vec2i>& p) {
                           return std::to_string(p.param.x) + "x" + std::to_string(p.param.y);
                         });
