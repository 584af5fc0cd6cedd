// The lessons on the real game scene, played with a finger: the tap lesson, the chain merge ->
// weapon -> box from a new record, and resuming the chain from saved flags.
#include "tests/support/GameSceneFixture.h"

#include "engine/core/Scene.h"
#include "engine/core/SceneNode.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UIRect.h"
#include "engine/view/SceneCamera.h"
#include "game/merge/Detail.h"
#include "game/merge/DetailBox.h"
#include "game/merge/DetailGrid.h"
#include "game/merge/Slot.h"
#include "game/player/PlayerDataHolder.h"
#include "game/storage/PlayerData.h"
#include "game/ui/DetailBoxView.h"
#include "game/ui/DetailUIView.h"
#include "game/ui/TutorialManager.h"
#include "persistent_storage/JsonCodec.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

using testing_support::GameSceneFixture;
using scenes::DragTarget;
using Plugins::Code::User::PlayerData;

std::string Lesson(GameSceneFixture& game) {
  const char* lesson = game.Lesson();
  return lesson ? lesson : "none";
}

// A record with plenty of money and the given lesson flags; the board holds `levels` in
// slot order from the first cell (nullopt leaves a cell free).
PlayerData Record(bool tap, bool merge, bool weapon, bool box, std::vector<std::optional<int>> levels = {}) {
  PlayerData data;
  data.Money = 100000.f;
  data.CurrentDetailPrice = 10;
  data.IncomeMultiplier = 1.f;
  data.FireRateMultiplier = 1.f;
  data.TapWasShown = tap;
  data.DetailMergeTutorialWasShown = merge;
  data.WeaponMergeTutorialWasShown = weapon;
  data.BoxTutorialWasShown = box;
  data.Details.emplace();
  data.DetailsInTrash.emplace();
  // Slot order of the 4 x 3 board: x-major.
  for (size_t i = 0; i < levels.size(); ++i)
    data.Details->push_back({engine::Vec3i(static_cast<int>(i) / 3, 0, static_cast<int>(i) % 3), levels[i]});
  return data;
}

GameSceneFixture::Options From(const PlayerData& data) {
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

engine::SceneNode& HandNode(GameSceneFixture& game) { return game.Probe().Tutorial()->hand->Node(); }

engine::Vec2 ScreenOf(GameSceneFixture& game, const engine::SceneNode& node) {
  const engine::Vec3 p = engine::SceneCamera::Main(game.Scene())->WorldToScreenPoint(node.Position());
  return {p.x, p.y};
}

void ExpectNear(engine::Vec2 a, engine::Vec2 b, float tolerance = 1.f) {
  EXPECT_NEAR(a.x, b.x, tolerance);
  EXPECT_NEAR(a.y, b.y, tolerance);
}

TEST(TutorialTest, TapLessonIsStoredAtOnceAndEndsOnTheFirstTap) {
  GameSceneFixture game;
  game.Step();
  EXPECT_EQ(Lesson(game), "tap");
  auto* tutorial = game.Probe().Tutorial();
  ASSERT_TRUE(tutorial->text->Node().ActiveSelf());
  // Both pulse: the hand and the text grow from their scale.
  const engine::Vec3 handScale = HandNode(game).LocalScale();
  game.Step(10);
  EXPECT_GT(HandNode(game).LocalScale().x, handScale.x);
  EXPECT_GT(tutorial->text->Node().LocalScale().x, 1.f);
  // Stored before the player did anything: a quit now does not bring the lesson back.
  EXPECT_TRUE(Stored(game).TapWasShown);
  game.Restart(/*quit=*/false);
  game.Step();
  EXPECT_EQ(Lesson(game), "none");
  EXPECT_FALSE(game.Probe().Tutorial()->text->Node().ActiveSelf());
}

TEST(TutorialTest, TheFirstTapHidesHandAndTextForGood) {
  GameSceneFixture game;
  game.Step();
  ASSERT_TRUE(game.Tap());
  EXPECT_EQ(Lesson(game), "none");
  EXPECT_FALSE(game.Probe().Tutorial()->text->Node().ActiveSelf());
  game.Tap();
  EXPECT_EQ(Lesson(game), "none");
}

TEST(TutorialTest, TheWholeChainFromANewRecord) {
  GameSceneFixture game(From(Record(false, false, false, false)));
  game.Step();
  game.Tap();
  // The first part bought lies alone: the hand points at BUY; the second starts the merge glide.
  const engine::Vec3 scale = HandNode(game).LocalScale();
  ASSERT_TRUE(game.ClickBuy());
  EXPECT_EQ(Lesson(game), "buy");
  // On the button: near its centre, the fingertip above it so that the hand stays on screen.
  const engine::Vec2 tip(HandNode(game).Position());
  const engine::Vec2 buy = *game.Probe().BuyPoint();
  EXPECT_NEAR(tip.x, buy.x, 120.f);
  EXPECT_GT(tip.y, buy.y);
  EXPECT_LT(tip.y, buy.y + 60.f);
  game.Step(10);
  EXPECT_GT(HandNode(game).LocalScale().x, scale.x) << "it pulses";
  ASSERT_TRUE(game.ClickBuy());
  EXPECT_EQ(Lesson(game), "detailMerge");
  EXPECT_EQ(HandNode(game).LocalScale(), engine::Vec3(1.f)) << "the buy pulse leaves the hand its authored size";
  EXPECT_TRUE(Stored(game).DetailMergeTutorialWasShown);
  // The glide starts at the first detail in slot order and heads for the second.
  auto& grid = game.Grid();
  ExpectNear(engine::Vec2(HandNode(game).Position()), ScreenOf(game, grid.Slots()[0]->Detail()->Node()), 40.f);
  game.Step(30);
  // Dropping one beside the board sends it back by position only: the glide goes on.
  ASSERT_TRUE(game.Drag({0, 0}, DragTarget::Off()));
  EXPECT_EQ(Lesson(game), "detailMerge");
  // The merge of the two on an otherwise empty board starts the weapon glide in that drop.
  ASSERT_TRUE(game.Drag({0, 0}, DragTarget::Cell(0, 1)));
  EXPECT_EQ(game.LevelAt(0, 1), 1);
  EXPECT_EQ(Lesson(game), "weaponMerge");
  EXPECT_TRUE(Stored(game).WeaponMergeTutorialWasShown);
  // The weapon takes level 1 from level 0: the detail is used up and the glide ends.
  ASSERT_TRUE(game.Drag({0, 1}, DragTarget::Weapon()));
  EXPECT_EQ(game.Record().WeaponLevel, 1);
  EXPECT_EQ(Lesson(game), "none");

  // The box lesson waits for a full board without an equal pair.
  for (int level = 0; level < 11; ++level) grid.CreateDetailWithLevel(level);
  EXPECT_EQ(Lesson(game), "none");
  grid.CreateDetailWithLevel(11);
  EXPECT_EQ(Lesson(game), "boxStep1");
  EXPECT_TRUE(Stored(game).BoxTutorialWasShown);
  // Step 1 ends when a detail goes into the box.
  ASSERT_TRUE(game.Drag({0, 0}, DragTarget::Box()));
  EXPECT_EQ(Lesson(game), "boxStep2");
  ExpectNear(engine::Vec2(HandNode(game).Position()), ScreenOf(game, game.Probe().Box()->Node()), 1.f);
  // A second one waits in the box, so the panel still holds an entry after step 3.
  ASSERT_TRUE(game.Drag({0, 1}, DragTarget::Box()));
  EXPECT_EQ(Lesson(game), "boxStep2");
  // Step 2 ends when the panel opens; step 3 points at the first entry.
  ASSERT_TRUE(game.ClickBox());
  EXPECT_EQ(Lesson(game), "boxStep3");
  game.Step();
  ExpectNear(engine::Vec2(HandNode(game).Position()), *game.Probe().BoxEntryPoint(0), 2.f);
  ASSERT_TRUE(game.ClickBoxEntry(0));
  EXPECT_EQ(game.LevelAt(0, 0), 0);
  EXPECT_EQ(Lesson(game), "boxStep4");
  ExpectNear(engine::Vec2(HandNode(game).Position()), *game.Probe().BoxClosePoint(), 2.f);
  EXPECT_TRUE(game.Probe().BoxPanelOpen()) << "an entry is left";
  ASSERT_TRUE(game.CloseBox());
  EXPECT_EQ(Lesson(game), "none");
  EXPECT_FALSE(game.Probe().BoxPanelOpen());
}

TEST(TutorialTest, AThirdDetailDoesNotStopTheMergeGlideAndATouchedCellDoes) {
  GameSceneFixture game(From(Record(true, false, false, false)));
  game.Step();
  game.ClickBuy();
  game.ClickBuy();
  ASSERT_EQ(Lesson(game), "detailMerge");
  game.ClickBuy();
  EXPECT_EQ(Lesson(game), "detailMerge");
  // Letting a highlighted detail go on its own cell puts it there again: the glide ends.
  ASSERT_TRUE(game.Drag({0, 1}, DragTarget::Cell(0, 1)));
  EXPECT_EQ(Lesson(game), "none");
  // Three details after the merge lesson: the weapon lesson waits for a single level-1 one.
  ASSERT_TRUE(game.Drag({0, 0}, DragTarget::Cell(0, 1)));
  EXPECT_EQ(Lesson(game), "none");
  ASSERT_TRUE(game.Drag({0, 2}, DragTarget::Weapon()));  // level 0: refused, goes back
  EXPECT_EQ(Lesson(game), "none");
  ASSERT_TRUE(game.Drag({0, 2}, DragTarget::Box()));
  EXPECT_EQ(Lesson(game), "weaponMerge");
}

TEST(TutorialTest, ARefusedDropKeepsTheWeaponGlideAndTheBoxEndsIt) {
  GameSceneFixture game(From(Record(true, true, false, false, {1})));
  game.Step();
  ASSERT_EQ(Lesson(game), "weaponMerge");  // resumed at start: one level-1 detail
  game.Record().WeaponLevel = 1;           // the weapon now refuses level 1
  ASSERT_TRUE(game.Drag({0, 0}, DragTarget::Weapon()));
  EXPECT_EQ(game.LevelAt(0, 0), 1);
  EXPECT_EQ(Lesson(game), "weaponMerge");
  ASSERT_TRUE(game.Drag({0, 0}, DragTarget::Box()));
  EXPECT_EQ(Lesson(game), "none");
}

TEST(TutorialTest, ResumingFromSavedFlags) {
  struct Case {
    const char* name;
    PlayerData record;
    const char* atStart;
  };
  std::vector<std::optional<int>> full;
  for (int level = 0; level < 12; ++level) full.push_back(level);
  std::vector<std::optional<int>> fullWithPair = full;
  fullWithPair[11] = 3;
  const Case cases[] = {
      {"weapon lesson, one level-1 detail", Record(true, true, false, false, {1}), "weaponMerge"},
      {"weapon lesson, two details", Record(true, true, false, false, {1, 1}), "none"},
      {"weapon lesson, one level-0 detail", Record(true, true, false, false, {0}), "none"},
      {"merge lesson, two details: waits for a change", Record(true, false, false, false, {0, 3}), "none"},
      {"box lesson, full board without a pair", Record(true, true, true, false, full), "boxStep1"},
      {"box lesson, full board with a pair", Record(true, true, true, false, fullWithPair), "none"},
      {"all shown", Record(true, true, true, true, full), "none"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameSceneFixture game(From(c.record));
    game.Step();
    EXPECT_EQ(Lesson(game), c.atStart);
  }
}

TEST(TutorialTest, TheMergeLessonOfASavedBoardBeginsAtTheNextChange) {
  GameSceneFixture game(From(Record(true, false, false, false, {0, 3})));
  game.Step();
  ASSERT_EQ(Lesson(game), "none");
  // Letting one go on its own cell raises the free count with the two cells still occupied:
  // the glide begins.
  ASSERT_TRUE(game.Drag({0, 1}, DragTarget::Cell(0, 1)));
  EXPECT_EQ(Lesson(game), "detailMerge");
}

TEST(TutorialTest, AnEmptyPanelInTheBoxLessonPointsAtTheCloseButton) {
  std::vector<std::optional<int>> full;
  for (int level = 0; level < 12; ++level) full.push_back(level);
  GameSceneFixture game(From(Record(true, true, true, false, full)));
  game.Step();
  ASSERT_EQ(Lesson(game), "boxStep1");
  // The first detail goes to the weapon instead of the box: step 1 ends all the same.
  ASSERT_TRUE(game.Drag({0, 1}, DragTarget::Weapon()));
  ASSERT_EQ(Lesson(game), "boxStep2");
  ASSERT_TRUE(game.ClickBox());
  EXPECT_TRUE(game.Probe().BoxPanelOpen());
  EXPECT_EQ(game.Probe().BoxView()->GetFirstDetail(), nullptr);
  EXPECT_EQ(Lesson(game), "boxStep4");
  ASSERT_TRUE(game.CloseBox());
  EXPECT_EQ(Lesson(game), "none");
}

TEST(TutorialTest, ClosingThePanelInStepThreeKeepsWaitingForTheSameEntry) {
  std::vector<std::optional<int>> full;
  for (int level = 0; level < 12; ++level) full.push_back(level);
  GameSceneFixture game(From(Record(true, true, true, false, full)));
  game.Step();
  ASSERT_TRUE(game.Drag({0, 0}, DragTarget::Box()));  // level 0 into the box
  ASSERT_TRUE(game.Drag({0, 1}, DragTarget::Box()));  // level 1: the board stays without moves
  ASSERT_TRUE(game.ClickBox());
  ASSERT_EQ(Lesson(game), "boxStep3");
  ASSERT_TRUE(game.CloseBox());
  EXPECT_EQ(Lesson(game), "boxStep3");
  ASSERT_TRUE(game.ClickBox());
  // Another entry does not end the step; the first one added does.
  ASSERT_EQ(game.BoxPanel(), (std::vector<int>{0, 1}));
  ASSERT_TRUE(game.ClickBoxEntry(1));
  EXPECT_EQ(Lesson(game), "boxStep3");
  // The first one added, and the last left: step 3 ends, and the empty panel stays open for
  // the closing step, whose hand points at the close button until it is pressed.
  ASSERT_TRUE(game.ClickBoxEntry(0));
  EXPECT_TRUE(game.Probe().BoxPanelOpen());
  EXPECT_EQ(Lesson(game), "boxStep4");
  game.Step();
  ExpectNear(engine::Vec2(HandNode(game).Position()), *game.Probe().BoxClosePoint(), 2.f);
  ASSERT_TRUE(game.CloseBox());
  EXPECT_FALSE(game.Probe().BoxPanelOpen());
  EXPECT_EQ(Lesson(game), "none");
  // Later, an emptied panel closes by itself again.
  game.ClickBuy();
  ASSERT_TRUE(game.Drag({0, 0}, DragTarget::Box()));
  ASSERT_TRUE(game.ClickBox());
  ASSERT_TRUE(game.ClickBoxEntry(0));
  EXPECT_FALSE(game.Probe().BoxPanelOpen());
}


// The buy lesson comes and goes with its reason: a lone part and the money for a second.
TEST(TutorialTest, TheBuyLessonPointsAtBuyWhileALonePartWaitsAndTheMoneyIsThere) {
  PlayerData poor = Record(true, false, false, false, {0});
  poor.Money = 5.f;
  GameSceneFixture game(From(poor));
  game.Step();
  EXPECT_EQ(Lesson(game), "none") << "no money for a second part";
  game.Holder().AddMoney(100.f);
  EXPECT_EQ(Lesson(game), "buy");
  // The part goes into the box: nothing to pair with, so nothing to teach.
  ASSERT_TRUE(game.Drag({0, 0}, DragTarget::Box()));
  ASSERT_EQ(game.LevelAt(0, 0), std::nullopt);
  EXPECT_EQ(Lesson(game), "none");
  // Once the merge lesson has been, a lone part is no lesson any more.
  GameSceneFixture later(From(Record(true, true, false, false, {0})));
  later.Step();
  EXPECT_EQ(Lesson(later), "none");
}

}  // namespace
