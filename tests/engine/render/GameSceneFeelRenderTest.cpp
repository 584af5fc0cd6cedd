// What a player sees of the game's feel, drawn from the real scene at phone sizes and in a
// landscape window: each check compares the picture with one in which the element in
// question is switched off, so it looks for what must (or must not) be drawn where.
#include "OffscreenRenderer.h"

#include "engine/ui/Canvas.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/PointerRouter.h"
#include "engine/ui/UIRect.h"
#include "engine/view/SceneCamera.h"
#include "game/enemies/Enemy.h"
#include "game/merge/Detail.h"
#include "game/merge/DetailGrid.h"
#include "game/merge/Slot.h"
#include "game/road/Road.h"
#include "game/player/InputCatcher.h"
#include "game/ui/BonusView.h"
#include "game/ui/Callouts.h"
#include "game/ui/DragFeedback.h"
#include "game/ui/HintVisibility.h"
#include "game/ui/TutorialManager.h"
#include "scenes/GameSceneProbe.h"
#include "tests/game/CombatTestSupport.h"
#include "tests/support/GameSceneFixture.h"
#include "tests/support/ParamNames.h"
#include "tests/support/ShippedConfigs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

using namespace rendertest;
using testing_support::GameSceneFixture;

namespace {

// Share of pixels of [min, max) that differ by more than `threshold` between two pictures.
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

std::string Name(const char* what, Vec2i size) { return std::string(what) + "_" + std::to_string(size.x) + "x" + std::to_string(size.y); }

class GameSceneFeelRenderTest : public ::testing::TestWithParam<Vec2i> {};

}  // namespace

TEST_P(GameSceneFeelRenderTest, NoHintIsDrawnOverAModalScreen) {
  REQUIRE_OFFSCREEN_GL();
  const Vec2i size = GetParam();
  GameSceneFixture game;
  game.Scene().SetScreenSize(Vec2(size));
  game.Step(2);
  ASSERT_STREQ(game.Lesson(), "tap");
  Canvas& hints = *game.Scene().FindComponent<Plugins::Code::UI::HintVisibility>()->hints;
  auto* tutorial = game.Probe().Tutorial();
  const ScreenRect hand = tutorial->hand->Node().GetComponent<UIRect>()->GetScreenRect();
  const ScreenRect text = tutorial->text->Node().GetComponent<UIRect>()->GetScreenRect();

  // Without a modal screen the lesson is drawn where its hand and text are.
  const Picture shown = OffscreenRenderer::Get().Render(game.Scene());
  OffscreenRenderer::Dump(shown, Name("hint_shown", size));
  hints.SetEnabled(false);
  const Picture none = OffscreenRenderer::Get().Render(game.Scene());
  hints.SetEnabled(true);
  EXPECT_GT(ChangedShare(shown, none, hand.min, hand.max), 0.1f) << "the hand";
  EXPECT_GT(ChangedShare(shown, none, text.min, text.max), 0.1f) << "the text";

  // The bonus choice: the same lesson, nothing of it on screen.
  combat_test::Kill(*combat_test::LiveEnemy(game.Scene()));
  ASSERT_TRUE(game.RunUntil([&] { return game.BonusButtonsReady(); }, 60 * 4));
  ASSERT_STREQ(game.Lesson(), "tap");
  const Picture modal = OffscreenRenderer::Get().Render(game.Scene());
  OffscreenRenderer::Dump(modal, Name("hint_under_bonus", size));
  const bool wasEnabled = hints.Enabled();
  hints.SetEnabled(false);
  const Picture modalWithout = OffscreenRenderer::Get().Render(game.Scene());
  hints.SetEnabled(wasEnabled);
  EXPECT_EQ(ChangedShare(modal, modalWithout, Vec2(0.f), Vec2(size), 0.01f), 0.f);
}

TEST_P(GameSceneFeelRenderTest, TheEnemysBarStaysInsideTheRoadViewFromItsArrivalOn) {
  REQUIRE_OFFSCREEN_GL();
  const Vec2i size = GetParam();
  GameSceneFixture game;
  game.Scene().SetScreenSize(Vec2(size));
  game.Step(2);
  game.Tap();  // the hints out of the way
  auto* enemy = combat_test::WaitForEnemyOnRoad(game);
  ASSERT_NE(enemy, nullptr);
  Canvas* bar = nullptr;
  for (Canvas* c : enemy->Node().GetComponentsInChildren<Canvas>(false))
    if (c->mode == Canvas::Mode::World) bar = c;
  ASSERT_NE(bar, nullptr);
  const ScreenRect road = game.Probe().InputCatcher()->Node().GetComponent<UIRect>()->GetScreenRect();

  // Just arrived beside the car (the nearest it comes), then pulled ahead.
  for (int moment = 0; moment < 2; ++moment) {
    SCOPED_TRACE(moment == 0 ? "beside the car" : "ahead");
    if (moment == 1) game.RunSeconds(4.f);
    const Picture with = OffscreenRenderer::Get().Render(game.Scene());
    OffscreenRenderer::Dump(with, Name(moment == 0 ? "bar_near" : "bar_ahead", size));
    bar->SetEnabled(false);
    const Picture without = OffscreenRenderer::Get().Render(game.Scene());
    bar->SetEnabled(true);
    EXPECT_GT(ChangedShare(with, without, road.min, road.max), 0.002f) << "the bar is drawn";
    // Nothing of it outside the road view, nor on its edge (where a bar would be cut off).
    const Vec2 screen(size);
    const float edge = 4.f * static_cast<float>(size.y) / 960.f;
    const Vec2 lo = road.min + edge, hi = road.max - edge;
    float outside = 0.f;
    outside += ChangedShare(with, without, {0.f, 0.f}, {screen.x, lo.y});  // the workshop
    outside += ChangedShare(with, without, {0.f, hi.y}, screen);           // the top bar
    outside += ChangedShare(with, without, {0.f, lo.y}, {lo.x, hi.y});
    outside += ChangedShare(with, without, {hi.x, lo.y}, {screen.x, hi.y});
    EXPECT_EQ(outside, 0.f);
  }
}

TEST_P(GameSceneFeelRenderTest, EveryLevelBadgeIsDrawnWholeOverThePieces) {
  REQUIRE_OFFSCREEN_GL();
  const Vec2i size = GetParam();
  // A full board of every level: tall pieces in front of every badge but those of the front row.
  GameSceneFixture::Options options;
  std::string cells;
  for (int i = 0; i < 12; ++i)
    cells += std::string(i ? "," : "") + R"({"GridPosition":{"x":)" + std::to_string(i / 3) + R"(,"y":0,"z":)" +
             std::to_string(i % 3) + R"(},"DetailLevel":)" + std::to_string(i) + "}";
  options.storedRecord = R"({"WeaponLevel":0,"CarLevel":)" + std::to_string(testing_support::ShippedTopCarLevel()) +
                         R"(,"Money":0.0,"CurrentDetailPrice":10,"IncomeMultiplier":1.0,)"
                         R"("FireRateMultiplier":1.0,"EnemyKilled":0,"LastEnemyOrder":0,"Details":[)" + cells +
                         R"(],"DetailsInTrash":[],"TapWasShown":true,"DetailMergeTutorialWasShown":true,)"
                         R"("WeaponMergeTutorialWasShown":true,"BoxTutorialWasShown":true})";
  GameSceneFixture game(options);
  game.Scene().SetScreenSize(Vec2(size));
  game.Step(30);
  const Picture full = OffscreenRenderer::Get().Render(game.Scene());
  OffscreenRenderer::Dump(full, Name("badges", size));
  int badges = 0;
  for (const auto& cell : game.Probe().Cells()) {
    auto* slot = game.Grid().GetSlot({cell.x, 0, cell.y});
    if (!slot || !slot->Detail()) continue;
    SCOPED_TRACE("cell " + std::to_string(cell.x) + "," + std::to_string(cell.y));
    Canvas* badge = nullptr;
    for (Canvas* c : slot->Detail()->Node().GetComponentsInChildren<Canvas>(false))
      if (c->drawOnTop) badge = c;
    ASSERT_NE(badge, nullptr) << "the level sits on a badge drawn on top";
    // Where the badge is on screen, inside its rounded corners.
    const UIRect& rect = *badge->Node().GetComponent<UIRect>();
    Vec2 lo(1e9f), hi(-1e9f);
    for (Vec2 corner : {Vec2(-1, -1), Vec2(1, -1), Vec2(1, 1), Vec2(-1, 1)}) {
      const auto p = game.Probe().Project(badge->Node().TransformPoint(Vec3(corner * rect.size * 0.5f * 0.7f, 0.f)));
      ASSERT_TRUE(p);
      lo = glm::min(lo, *p);
      hi = glm::max(hi, *p);
    }
    badge->SetEnabled(false);
    const Picture without = OffscreenRenderer::Get().Render(game.Scene());
    badge->SetEnabled(true);
    EXPECT_GT(ChangedShare(full, without, lo, hi, 0.05f), 0.85f) << "nothing covers it";
    EXPECT_GT(hi.x - lo.x, 10.f) << "large enough to read";
    ++badges;
  }
  EXPECT_GT(badges, 0);
}

namespace {

// Pixels that differ between two pictures: how many, and the box around them.
struct Changed {
  int count = 0;
  Vec2 min{1e9f}, max{-1e9f};
};
Changed Diff(const Picture& a, const Picture& b, float threshold = 0.08f) {
  Changed c;
  for (int y = 0; y < a.size.y; ++y)
    for (int x = 0; x < a.size.x; ++x)
      if (Distance(a.At(x, y), b.At(x, y)) > threshold) {
        ++c.count;
        c.min = glm::min(c.min, Vec2(x, y));
        c.max = glm::max(c.max, Vec2(x, y));
      }
  return c;
}

std::string OneDetailRecord(int level) {
  return R"({"WeaponLevel":0,"CarLevel":0,"Money":0.0,"CurrentDetailPrice":10,"IncomeMultiplier":1.0,)"
         R"("FireRateMultiplier":1.0,"EnemyKilled":0,"LastEnemyOrder":0,"Details":[{"GridPosition":{"x":0,"y":0,"z":0},)"
         R"("DetailLevel":)" + std::to_string(level) +
         R"(}],"DetailsInTrash":[],"TapWasShown":true,"DetailMergeTutorialWasShown":true,)"
         R"("WeaponMergeTutorialWasShown":true,"BoxTutorialWasShown":true})";
}

}  // namespace

TEST_P(GameSceneFeelRenderTest, AHeldDetailIsDrawnOverTheCarUnderTheFingerAndLargerThanAtRest) {
  REQUIRE_OFFSCREEN_GL();
  const Vec2i size = GetParam();
  GameSceneFixture::Options options;
  options.storedRecord = OneDetailRecord(1);
  GameSceneFixture game(options);
  game.Scene().SetScreenSize(Vec2(size));
  game.Step(30);
  auto* slot = game.Grid().GetSlot({0, 0, 0});
  ASSERT_TRUE(slot && slot->Detail());
  SceneNode& piece = slot->Detail()->Node();

  // At rest: what the piece covers on the board.
  const Picture rest = OffscreenRenderer::Get().Render(game.Scene());
  piece.SetActive(false);
  const Changed atRest = Diff(rest, OffscreenRenderer::Get().Render(game.Scene()));
  piece.SetActive(true);
  ASSERT_GT(atRest.count, 0);

  // Held over the car, the finger still down.
  const auto from = game.Probe().CellPoint(0, 0);
  const auto to = game.Probe().TargetPoint(scenes::DragTarget::Car());
  ASSERT_TRUE(from && to);
  auto& router = game.Scene().Service<PointerRouter>();
  router.PointerDown(*from);
  game.Step();
  for (int i = 1; i <= 8; ++i) {
    router.PointerMove(glm::mix(*from, *to, static_cast<float>(i) / 8.f));
    game.Step();
  }
  game.Step(12);
  const Picture held = OffscreenRenderer::Get().Render(game.Scene());
  OffscreenRenderer::Dump(held, Name("held_over_car", size));
  piece.SetActive(false);
  const Picture heldWithout = OffscreenRenderer::Get().Render(game.Scene());
  piece.SetActive(true);
  const Changed lifted = Diff(held, heldWithout);
  EXPECT_GE(lifted.count, atRest.count) << "not smaller than at rest";
  // Under the finger, over the car (a piece behind the car would change no pixel there).
  EXPECT_TRUE(lifted.min.x <= to->x && to->x <= lifted.max.x) << lifted.min.x << ".." << lifted.max.x << " vs " << to->x;
  EXPECT_LT(lifted.min.y, to->y + (lifted.max.y - lifted.min.y)) << "at the finger";
  const Vec2 h = (lifted.max - lifted.min) * 0.25f;
  const Vec2 centre = (lifted.min + lifted.max) * 0.5f;
  EXPECT_GT(ChangedShare(held, heldWithout, centre - h, centre + h), 0.5f) << "drawn whole, nothing over it";
  router.PointerUp(*to);
  game.Step();
}

TEST_P(GameSceneFeelRenderTest, ARefusedDropShowsItsReasonWhereTheFingerLetGo) {
  REQUIRE_OFFSCREEN_GL();
  const Vec2i size = GetParam();
  GameSceneFixture::Options options;
  options.storedRecord = OneDetailRecord(5);
  // The weapon at its highest level takes nothing more.
  options.storedRecord->replace(options.storedRecord->find(R"("WeaponLevel":0)"), 15,
                                R"("WeaponLevel":)" + std::to_string(testing_support::ShippedTopWeaponLevel()));
  GameSceneFixture game(options);
  game.Scene().SetScreenSize(Vec2(size));
  game.Step(30);
  const auto weapon = game.Probe().TargetPoint(scenes::DragTarget::Weapon());
  ASSERT_TRUE(weapon);
  ASSERT_TRUE(game.Drag({0, 0}, scenes::DragTarget::Weapon()));
  game.Step(6);
  auto* feedback = game.Scene().FindComponent<Plugins::Code::UI::DragFeedback>();
  ASSERT_EQ(feedback->LastReason(), "MAX");
  const Picture shown = OffscreenRenderer::Get().Render(game.Scene());
  OffscreenRenderer::Dump(shown, Name("refused", size));
  SceneNode& reason = feedback->reason->Node();
  const ScreenRect r = reason.GetComponent<UIRect>()->GetScreenRect();
  reason.SetActive(false);
  const Picture hidden = OffscreenRenderer::Get().Render(game.Scene());
  reason.SetActive(true);
  EXPECT_GT(ChangedShare(shown, hidden, r.min, r.max), 0.05f) << "the reason is drawn";
  EXPECT_LT(glm::distance(r.Center(), *weapon), 0.2f * static_cast<float>(size.y)) << "near where the finger let go";
}

namespace {

// The share of a label's rect that changes when it is hidden: it is drawn.
float DrawnShare(GameSceneFixture& game, const Picture& shown, TextLabel& label) {
  const ScreenRect r = label.Node().GetComponent<UIRect>()->GetScreenRect();
  label.SetEnabled(false);
  const Picture hidden = OffscreenRenderer::Get().Render(game.Scene());
  label.SetEnabled(true);
  return ChangedShare(shown, hidden, r.min, r.max);
}

// The callout showing `text` now, or null.
TextLabel* Callout(GameSceneFixture& game, const std::string& text) {
  for (const auto& h : game.Scene().FindComponent<Plugins::Code::UI::Callouts>()->labels)
    if (TextLabel* l = h.Get(); l && l->Node().ActiveInHierarchy() && l->Text() == text) return l;
  return nullptr;
}

}  // namespace

TEST_P(GameSceneFeelRenderTest, EveryActionAnswersOnScreen) {
  REQUIRE_OFFSCREEN_GL();
  const Vec2i size = GetParam();
  GameSceneFixture::Options options;
  options.storedRecord = OneDetailRecord(0);
  options.storedRecord->replace(options.storedRecord->find(R"("Money":0.0)"), 11, R"("Money":500.0)");
  GameSceneFixture game(options);
  game.Scene().SetScreenSize(Vec2(size));
  game.Step(30);

  // A purchase: the cost out of the counter, the new piece growing in.
  ASSERT_TRUE(game.ClickBuy());
  game.Step(8);
  Picture shot = OffscreenRenderer::Get().Render(game.Scene());
  OffscreenRenderer::Dump(shot, Name("buy", size));
  TextLabel* cost = Callout(game, "-10$");
  ASSERT_NE(cost, nullptr);
  EXPECT_GT(DrawnShare(game, shot, *cost), 0.05f) << "the cost";

  // A merge: the new level called out.
  game.Step(40);
  ASSERT_TRUE(game.Drag({0, 1}, scenes::DragTarget::Cell(0, 0)));
  game.Step(8);
  shot = OffscreenRenderer::Get().Render(game.Scene());
  OffscreenRenderer::Dump(shot, Name("merge", size));
  TextLabel* level = Callout(game, "Lv.2!");
  ASSERT_NE(level, nullptr);
  EXPECT_GT(DrawnShare(game, shot, *level), 0.05f) << "the merge's level";

  // An upgrade: the new stage called out with its level.
  game.Step(40);
  ASSERT_TRUE(game.Drag({0, 0}, scenes::DragTarget::Weapon()));
  game.Step(8);
  shot = OffscreenRenderer::Get().Render(game.Scene());
  OffscreenRenderer::Dump(shot, Name("upgrade", size));
  TextLabel* stage = Callout(game, "WEAPON Lv.2");
  ASSERT_NE(stage, nullptr);
  EXPECT_GT(DrawnShare(game, shot, *stage), 0.05f) << "the upgrade";

  // A kill: its reward in large and coins on their way, before the choice darkens anything.
  game.Step(60);
  auto* enemy = combat_test::LiveEnemy(game.Scene());
  ASSERT_NE(enemy, nullptr);
  combat_test::Kill(*enemy);
  game.Step(14);
  shot = OffscreenRenderer::Get().Render(game.Scene());
  OffscreenRenderer::Dump(shot, Name("kill", size));
  EXPECT_EQ(game.Probe().BonusView()->tint->Alpha(), 0.f) << "the choice waits";
  TextLabel* reward = nullptr;
  for (const auto& h : game.Scene().FindComponent<Plugins::Code::UI::Callouts>()->labels)
    if (TextLabel* l = h.Get(); l && l->Node().ActiveInHierarchy() && l->Text().front() == '+') reward = l;
  ASSERT_NE(reward, nullptr);
  EXPECT_GT(DrawnShare(game, shot, *reward), 0.05f) << "the reward";
  game.Step(30);
  OffscreenRenderer::Dump(OffscreenRenderer::Get().Render(game.Scene()), Name("kill_coins", size));
  ASSERT_TRUE(game.RunUntil([&] { return game.BonusButtonsReady(); }, 60 * 4));
  OffscreenRenderer::Dump(OffscreenRenderer::Get().Render(game.Scene()), Name("bonus", size));
}

// A late kill's reward is as long as an abbreviated amount gets ("+5.15M$"): it stays inside
// the road's view (on a landscape screen the left half, not over the workshop), drawn smaller
// when it would not fit.
TEST_P(GameSceneFeelRenderTest, AKillsRewardStaysInsideTheRoadsViewHoweverLong) {
  REQUIRE_OFFSCREEN_GL();
  const Vec2i size = GetParam();
  GameSceneFixture::Options options;
  options.storedRecord = OneDetailRecord(0);
  options.storedRecord->replace(options.storedRecord->find(R"("IncomeMultiplier":1.0)"), 22, R"("IncomeMultiplier":1e6)");
  GameSceneFixture game(options);
  game.Scene().SetScreenSize(Vec2(size));
  auto* road = game.Scene().FindComponent<Plugins::Code::Levels::Road>();
  ASSERT_TRUE(game.RunUntil([&] { return road->Enemies() && !road->Enemies()->empty(); }, 60 * 3));
  combat_test::Kill(*road->Enemies()->front());
  game.Step(16);  // popped in and settled
  TextLabel* reward = nullptr;
  for (const auto& h : game.Scene().FindComponent<Plugins::Code::UI::Callouts>()->labels)
    if (TextLabel* l = h.Get(); l && l->Node().ActiveInHierarchy() && l->Text().front() == '+') reward = l;
  ASSERT_NE(reward, nullptr);
  ASSERT_GE(reward->Text().size(), 7u) << reward->Text();

  const Picture shown = OffscreenRenderer::Get().Render(game.Scene());
  OffscreenRenderer::Dump(shown, Name("kill_long", size));
  reward->SetEnabled(false);
  const Picture hidden = OffscreenRenderer::Get().Render(game.Scene());
  reward->SetEnabled(true);
  // The columns the reward's letters take.
  int left = size.x, right = -1;
  for (int y = 0; y < size.y; ++y)
    for (int x = 0; x < size.x; ++x)
      if (Distance(shown.At(x, y), hidden.At(x, y)) > 0.08f) {
        left = std::min(left, x);
        right = std::max(right, x);
      }
  ASSERT_GE(right, left) << "the reward is drawn";
  const engine::SceneCamera* camera = engine::SceneCamera::Main(game.Scene());
  const float from = camera->ViewportOrigin().x, to = from + camera->ViewportSize().x;
  EXPECT_GE(static_cast<float>(left), from - 1.f) << reward->Text();
  EXPECT_LE(static_cast<float>(right), to + 1.f) << reward->Text();
  EXPECT_GT(static_cast<float>(right - left), 0.4f * (to - from)) << "still large";
}

INSTANTIATE_TEST_SUITE_P(Screens, GameSceneFeelRenderTest,
                         ::testing::Values(Vec2i(540, 960), Vec2i(1080, 1920), Vec2i(960, 540)),
                         [](const ::testing::TestParamInfo<Vec2i>& p) {
                           return std::to_string(p.param.x) + "x" + std::to_string(p.param.y);
                         });
