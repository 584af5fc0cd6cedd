// A merge's level ("Lv.2!") on a busy board, with a part bought at once: while it is up it
// covers no part's level badge (the new piece's, its neighbours', nor the one just bought
// into the cell the merge freed) and no other text (the price paid).
#include "engine/core/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UIRect.h"
#include "game/merge/Detail.h"
#include "game/merge/DetailGrid.h"
#include "game/merge/Slot.h"
#include "game/ui/Callouts.h"
#include "scenes/GameSceneProbe.h"
#include "tests/support/GameSceneFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

namespace {

using testing_support::GameSceneFixture;

bool Meet(const engine::ScreenRect& a, const engine::ScreenRect& b) {
  return a.min.x < b.max.x && b.min.x < a.max.x && a.min.y < b.max.y && b.min.y < a.max.y;
}

// The words of a shown callout, about as the renderer draws them (bold letters).
engine::ScreenRect WordsOf(const engine::TextLabel& label) {
  const float scale = std::abs(label.Node().LossyScale().y);
  const engine::Vec2 half(0.31f * label.fontSize * static_cast<float>(label.Text().size()) * scale, 0.5f * label.fontSize * scale);
  const engine::Vec2 c(label.Node().Position());
  return {c - half, c + half};
}

// Every level badge on the board, on screen.
std::vector<engine::ScreenRect> Badges(GameSceneFixture& game) {
  std::vector<engine::ScreenRect> out;
  for (const auto& slot : game.Grid().Slots()) {
    const Plugins::Code::Merge::Detail* detail = slot->Detail();
    if (!detail || detail->Node().IsPendingDestroy()) continue;
    for (const engine::Canvas* c : detail->Node().GetComponentsInChildren<engine::Canvas>(false)) {
      if (!c->drawOnTop) continue;
      const engine::UIRect& rect = *c->Node().GetComponent<engine::UIRect>();
      engine::ScreenRect box{engine::Vec2(1e9f), engine::Vec2(-1e9f)};
      for (const engine::Vec2 corner : {engine::Vec2(-1, -1), engine::Vec2(1, -1), engine::Vec2(1, 1), engine::Vec2(-1, 1)})
        if (const auto p = game.Probe().Project(c->Node().TransformPoint(engine::Vec3(corner * rect.size * 0.5f, 0.f)))) {
          box.min = glm::min(box.min, *p);
          box.max = glm::max(box.max, *p);
        }
      out.push_back(box);
    }
  }
  return out;
}

// Every cell but one filled: two parts of level 1 side by side, the others of levels no two
// of which merge.
std::string BusyBoard() {
  std::string cells;
  int next = 2;
  for (int i = 0; i < 12; ++i) {
    const int x = i / 3, z = i % 3;
    if (x == 3 && z == 2) continue;  // the free cell
    const int level = (x == 1 && z <= 1) ? 0 : next++;
    cells += std::string(cells.empty() ? "" : ",") + R"({"GridPosition":{"x":)" + std::to_string(x) + R"(,"y":0,"z":)" +
             std::to_string(z) + R"(},"DetailLevel":)" + std::to_string(level) + "}";
  }
  return R"({"WeaponLevel":0,"CarLevel":0,"Money":1000.0,"CurrentDetailPrice":10,"IncomeMultiplier":1.0,)"
         R"("FireRateMultiplier":1.0,"EnemyKilled":0,"LastEnemyOrder":0,"Details":[)" + cells +
         R"(],"DetailsInTrash":[],"TapWasShown":true,"DetailMergeTutorialWasShown":true,)"
         R"("WeaponMergeTutorialWasShown":true,"BoxTutorialWasShown":true})";
}

}  // namespace

TEST(MergeCallout, TheLevelOfAMergeCoversNoBadgeNorAnotherText) {
  for (const engine::Vec2 screen : {engine::Vec2(540, 960), engine::Vec2(390, 844)}) {
    SCOPED_TRACE(std::to_string(int(screen.x)) + "x" + std::to_string(int(screen.y)));
    GameSceneFixture::Options options;
    options.storedRecord = BusyBoard();
    GameSceneFixture game(options);
    game.Scene().SetScreenSize(screen);
    game.Step(30);
    auto* callouts = game.Scene().FindComponent<Plugins::Code::UI::Callouts>();
    ASSERT_NE(callouts, nullptr);
    ASSERT_TRUE(game.Drag({1, 0}, scenes::DragTarget::Cell(1, 1)));
    ASSERT_TRUE(game.ClickBuy()) << "a part into the cell the merge freed";
    ASSERT_EQ(game.Board()[3], 0) << "bought into the freed cell";
    int framesUp = 0;
    for (int frame = 0; frame < 90; ++frame) {
      std::vector<const engine::TextLabel*> shown;
      const engine::TextLabel* level = nullptr;
      for (const auto& h : callouts->labels)
        if (const engine::TextLabel* l = h.Get(); l && l->Node().ActiveInHierarchy()) {
          shown.push_back(l);
          if (l->Text() == "Lv.2!") level = l;
        }
      if (level && level->Node().LossyScale().y > 0.5f) {  // once it has popped in
        ++framesUp;
        const engine::ScreenRect words = WordsOf(*level);
        for (const engine::ScreenRect& badge : Badges(game)) EXPECT_FALSE(Meet(words, badge)) << "frame " << frame;
        for (const engine::TextLabel* other : shown) {
          if (other != level) {
            EXPECT_FALSE(Meet(words, WordsOf(*other))) << other->Text() << ", frame " << frame;
          }
        }
      }
      game.Step();
    }
    EXPECT_GT(framesUp, 10) << "the level was called out";
  }
}
