// The tutorial's hints on the real scene stay out of modal screens: the bonus choice covers
// every lesson, the box panel every lesson but the two that point into it. The lessons
// themselves carry on as they were while their hints are out of sight.
#include "engine/core/Scene.h"
#include "engine/ui/Canvas.h"
#include "game/storage/PlayerData.h"
#include "game/ui/CelebrationView.h"
#include "game/ui/HintVisibility.h"
#include "persistent_storage/JsonCodec.h"
#include "tests/game/CombatTestSupport.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using Plugins::Code::User::PlayerData;
using Plugins::Code::UI::HintVisibility;
using scenes::BonusKind;
using scenes::DragTarget;
using testing_support::GameSceneFixture;

// A null from game.Lesson() means no lesson is running. It becomes "none" because a std::string
// must not be built from a null pointer, and so the checks compare text rather than addresses.
std::string Lesson(GameSceneFixture& game) {
  const char* lesson = game.Lesson();
  return lesson ? lesson : "none";
}

// A missing component or unset hints also gives false, so a false result proves hiding only beside
// a check in the same test that expects true.
bool HintsDrawn(GameSceneFixture& game) {
  auto* visibility = game.Scene().FindComponent<HintVisibility>();
  return visibility && visibility->hints && visibility->hints->IsActiveAndEnabled();
}

// chainShown sets the merge and weapon flags together. The box flag is left at its default, since
// the box cases need that lesson still to come.
GameSceneFixture::Options From(bool tapShown, bool chainShown, std::vector<int> board, std::vector<int> box) {
  PlayerData data;
  data.Money = 1000.f;
  data.CurrentDetailPrice = 10;
  data.IncomeMultiplier = 1.f;
  data.FireRateMultiplier = 1.f;
  data.TapWasShown = tapShown;
  data.DetailMergeTutorialWasShown = chainShown;
  data.WeaponMergeTutorialWasShown = chainShown;
  data.Details.emplace();
  // Cells fill x first, three to a column: index 1 lands in cell (0, 1) and index 11 in (3, 2).
  for (size_t i = 0; i < board.size(); ++i)
    data.Details->push_back({engine::Vec3i(static_cast<int>(i) / 3, 0, static_cast<int>(i) % 3), board[i]});
  data.DetailsInTrash = std::vector<int32_t>(box.begin(), box.end());
  GameSceneFixture::Options options;
  options.storedRecord = PersistentStorage::ToJson(data);
  return options;
}

}  // namespace

TEST(HintVisibility, TheBonusChoiceHidesThePendingTapLessonWhichGoesOnAfterIt) {
  GameSceneFixture game;
  game.Step();
  ASSERT_EQ(Lesson(game), "tap");
  EXPECT_TRUE(HintsDrawn(game));

  combat_test::Kill(*combat_test::LiveEnemy(game.Scene()));
  game.Step();
  ASSERT_TRUE(game.BonusViewShown());
  EXPECT_FALSE(HintsDrawn(game));
  EXPECT_EQ(Lesson(game), "tap") << "the lesson itself waits on";

  // The buttons take a while to accept a press, so the click has to wait. The check after the wait
  // shows that the hints stay hidden for as long as the choice is up.
  ASSERT_TRUE(game.RunUntil([&] { return game.BonusButtonsReady(); }, 60 * 3));
  EXPECT_FALSE(HintsDrawn(game));
  ASSERT_TRUE(game.ClickBonus(BonusKind::Income));
  game.Step();
  EXPECT_TRUE(HintsDrawn(game));
  EXPECT_EQ(Lesson(game), "tap");
  // Neither the kill nor the bonus click counted as the lesson's tap; this one does and ends it.
  game.Tap();
  EXPECT_EQ(Lesson(game), "none");
}

TEST(HintVisibility, TheBoxPanelHidesEveryLessonButThoseThatPointIntoIt) {
  std::vector<int> full;
  // Twelve different levels fill the board and leave no pair to merge, which is what starts the
  // box lesson.
  for (int level = 0; level < 12; ++level) full.push_back(level);
  struct Case {
    const char* what;
    GameSceneFixture::Options options;
    std::optional<DragTarget> dragFirstColumn;  // the detail in cell (0, 1), before the box opens
    const char* lessonWhileOpen;
    bool drawnWhileOpen;
  };
  // The dragged detail has level 1. In the box it gives the panel an entry to point at (boxStep3);
  // spent on the weapon it leaves the panel empty (boxStep4).
  const Case cases[] = {
      {"tap lesson pending", From(false, false, {0}, {2}), std::nullopt, "tap", false},
      {"box lesson, first entry", From(true, true, full, {}), DragTarget::Box(), "boxStep3", true},
      {"box lesson, empty panel: the close button", From(true, true, full, {}), DragTarget::Weapon(), "boxStep4", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GameSceneFixture game(c.options);
    game.Step();
    if (c.dragFirstColumn) {
      ASSERT_TRUE(game.Drag({0, 1}, *c.dragFirstColumn));
    }
    ASSERT_TRUE(game.ClickBox());
    game.Step();
    ASSERT_TRUE(game.Probe().BoxPanelOpen());
    EXPECT_EQ(Lesson(game), c.lessonWhileOpen);
    EXPECT_EQ(HintsDrawn(game), c.drawnWhileOpen);
    ASSERT_TRUE(game.CloseBox());
    game.Step();
    // This holds even where closing ends the lesson, as in boxStep4: HintsDrawn looks at the
    // hints' canvas, not at whether a lesson runs.
    EXPECT_TRUE(HintsDrawn(game)) << "closed again";
  }
}

// The welcome back card is modal: the lesson under it waits out of sight, and so does a big
// moment's banner.
TEST(HintVisibility, TheWelcomeBackCardHidesTheLessonAndHoldsTheBanner) {
  GameSceneFixture game;
  game.Step();
  ASSERT_EQ(Lesson(game), "tap");
  auto* visibility = game.Scene().FindComponent<HintVisibility>();
  ASSERT_FALSE(visibility->modals.empty()) << "the welcome back card is known as modal";
  // Relies on the card being first in modals.
  engine::SceneNode& card = *visibility->modals.front();
  card.SetActive(true);
  game.Step();
  EXPECT_FALSE(HintsDrawn(game));
  auto* banner = game.Scene().FindComponent<Plugins::Code::UI::CelebrationView>();
  banner->Celebrate(Plugins::Code::UI::CelebrationKind::Milestone, "50 KILLS!", "");
  game.Step();
  EXPECT_FALSE(banner->IsShowing());
  card.SetActive(false);
  // Celebrate is not called again, so the banner seen now is the one requested under the card: it
  // was held, not dropped.
  game.Step(2);
  EXPECT_TRUE(HintsDrawn(game));
  EXPECT_TRUE(banner->IsShowing());
  EXPECT_EQ(Lesson(game), "tap");
}
