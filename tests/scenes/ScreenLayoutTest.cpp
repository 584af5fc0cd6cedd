// The screen layout on the real scene: the authored file reads (and a faulty one stops
// start-up naming the entry), a screen that turns takes the other arrangement at once, the
// landscape screen shows the road and the workshop side by side with every gesture working,
// and every touch target is at least 64 pixels on every screen.
#include "engine/core/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UIRect.h"
#include "engine/view/SceneCamera.h"
#include "game/car/Player.h"
#include "game/merge/DetailBox.h"
#include "game/merge/DetailGrid.h"
#include "game/merge/Slot.h"
#include "game/player/InputCatcher.h"
#include "game/player/PlayerDataHolder.h"
#include "game/storage/PlayerData.h"
#include "game/ui/BonusView.h"
#include "game/ui/BuyDetailButton.h"
#include "game/ui/DetailBoxView.h"
#include "game/ui/DetailUIView.h"
#include "persistent_storage/ConfigAssets.h"
#include "persistent_storage/Json.h"
#include "scenes/Layout.h"
#include "scenes/ScreenLayout.h"
#include "scenes/ScreenLayoutSwitch.h"
#include "tests/game/CombatTestSupport.h"
#include "tests/support/GameSceneFixture.h"
#include "tests/support/ParamNames.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

namespace {

using engine::Vec2;
using engine::Vec3;
using scenes::DragTarget;
using testing_support::GameSceneFixture;
namespace layout = scenes::layout;

// The path has to name a node that exists and carries a camera, because both lookups are
// dereferenced without a check. The reference is to the live component, so a test that keeps it
// across a turn reads the new viewport through it.
engine::SceneCamera& Camera(GameSceneFixture& game, const char* path) {
  return *scenes::FindNodeByPath(game.Scene(), path)->GetComponent<engine::SceneCamera>();
}

// Returns the rectangle by value, as it is at the moment of the call. A test can therefore keep
// one from before a turn and compare it with one taken afterwards.
engine::ScreenRect RectOf(GameSceneFixture& game, const char* path) {
  return scenes::FindNodeByPath(game.Scene(), path)->GetComponent<engine::UIRect>()->GetScreenRect();
}

// The smallest side of the screen box that the points project into.
float ProjectedSide(GameSceneFixture& game, std::initializer_list<Vec3> corners) {
  // The box starts inside out, so the first projected point replaces both corners. Points spanning
  // x 100 to 180 and y 200 to 260 give a box of 80 by 60, and the result is 60.
  Vec2 lo(1e9f), hi(-1e9f);
  for (const Vec3& c : corners) {
    const auto p = game.Probe().Project(c);
    EXPECT_TRUE(p);
    // ASSERT_TRUE cannot be used in a function that returns a value, so a point that does not
    // project is recorded as a failure and the function leaves with 0. That also fails the
    // caller's minimum, instead of measuring a box with a corner missing.
    if (!p) return 0.f;
    lo = glm::min(lo, *p);
    hi = glm::max(hi, *p);
  }
  return std::min(hi.x - lo.x, hi.y - lo.y);
}

float Side(const engine::ScreenRect& r) { return std::min(r.Size().x, r.Size().y); }

}  // namespace

// Feeds faulty texts straight to the parser, with no scene involved, so each has to be refused on
// the strength of the text alone.
TEST(ScreenLayoutFile, AFaultyLayoutNamesTheEntryAtFault) {
  struct Case {
    const char* text;
    const char* mentions;
  };
  const std::string ok = R"({"referenceResolution": [540, 960]})";
  // The expected text starts with the path to the entry wherever the fault lies inside an
  // arrangement. The viewport case is refused because its corners are in the wrong order: x0 is
  // 0.5 while x1 is 0.2.
  const Case cases[] = {
      {"{", "not valid JSON"},
      {R"({"portrait": {"referenceResolution": [540, 960]}})", "has no landscape arrangement"},
      {R"({"portrait": {"referenceResolution": [540]}, "landscape": {"referenceResolution": [960, 540]}})",
       "portrait.referenceResolution: must be a list of 2 numbers"},
      {R"({"portrait": {"referenceResolution": [540, 960], "zoom": 2}, "landscape": {"referenceResolution": [960, 540]}})",
       "portrait: unknown member 'zoom'"},
      {R"({"portrait": {"referenceResolution": [540, 960], "rects": {"Hud/Money": {"anchorMin": [0, 0]}}},)"
       R"( "landscape": {"referenceResolution": [960, 540]}})",
       "portrait.rects.Hud/Money: anchorMin and anchorMax come together"},
      {R"({"portrait": {"referenceResolution": [540, 960]}, "landscape": {"referenceResolution": [960, 540],)"
       R"( "cameras": {"World/Main Camera": {"viewport": [0.5, 0, 0.2, 1]}}}})",
       "landscape.cameras.World/Main Camera.viewport: must be [x0, y0, x1, y1]"},
      {R"({"portrait": {"referenceResolution": [540, 960], "cameras": {"World/Main Camera": {"minAspect": 0}}},)"
       R"( "landscape": {"referenceResolution": [960, 540]}})",
       "portrait.cameras.World/Main Camera.minAspect: must be a width over height"},
  };
  for (const Case& c : cases) {
    try {
      // The second argument is the name the error must carry, so that a reader can tell which file
      // to open. If nothing is thrown, ADD_FAILURE records it and the loop goes on to the
      // remaining cases.
      scenes::ScreenLayout::FromText(c.text, "layout.json");
      ADD_FAILURE() << "accepted: " << c.text;
    } catch (const PersistentStorage::ConfigError& e) {
      const std::string message = e.what();
      EXPECT_NE(message.find("layout.json"), std::string::npos) << message;
      EXPECT_NE(message.find(c.mentions), std::string::npos) << message;
    }
  }
}

// The file here is well formed, and the wrong path can only be noticed once there are nodes to
// look it up among. That is why the error is expected from Build and not from the parser.
TEST(ScreenLayoutFile, AnElementTheSceneDoesNotHaveStopsStartUp) {
  // Declared before the fixture so that it is destroyed after it: the directory object outlives
  // the game that was set up with it.
  combat_test::TempAssets assets;
  // The unnamed stream is closed at the end of this statement, so the whole text is on disk before
  // the fixture is made.
  std::ofstream(assets.Dir() / "layout" / "ScreenLayout.json")
      << R"({"portrait": {"referenceResolution": [540, 960], "rects": {"Hud/NoSuchBadge": {"position": [0, 0]}}},)"
         R"( "landscape": {"referenceResolution": [960, 540]}})";
  GameSceneFixture::Options options = combat_test::WithAssets(assets);
  // Leaves the building to the explicit call inside the try block, where the expected exception
  // can be caught.
  options.build = false;
  GameSceneFixture game(options);
  try {
    game.Build();
    ADD_FAILURE() << "built a scene without the element";
  } catch (const PersistentStorage::ConfigError& e) {
    EXPECT_NE(std::string(e.what()).find("portrait.rects.Hud/NoSuchBadge: no such node in the scene"), std::string::npos)
        << e.what();
  }
}

// Every button on the screen is placed by the layout, itself or through a node above it: a
// button left out (a new one, a misspelt path) would sit where it was made, over another.
TEST(ScreenLayoutFile, AButtonWithNoEntryStopsStartUp) {
  // Each case takes one entry out of an otherwise unchanged layout and expects the error to name
  // the arrangement as well as the button. A button placed in one arrangement but not in the other
  // is thus refused too.
  struct Case {
    const char* arrangement;
    const char* removed;  // the entry taken out of the shipped file
    const char* button;   // the button named
  };
  const Case cases[] = {
      {"landscape", "Overlay/BonusView/IncomeButton", "Overlay/BonusView/IncomeButton"},
      {"portrait", "Hud/BuyDetailButton", "Hud/BuyDetailButton"},
      {"portrait", "Hud/SoundSettings", "Hud/SoundSettings"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.removed);
    combat_test::TempAssets assets;
    const auto file = assets.Dir() / "layout" / "ScreenLayout.json";
    std::string error;
    // The temporary input stream lives until the end of the full expression, so its buffer is
    // still valid while the iterators read the file. It is closed again before the same file is
    // opened for writing below.
    auto json = PersistentStorage::ParseJson(
        std::string(std::istreambuf_iterator<char>(std::ifstream(file).rdbuf()), std::istreambuf_iterator<char>()), error);
    ASSERT_TRUE(json) << error;
    // Erasing by key returns the number of entries removed. Requiring 1 proves the path was there;
    // after a rename nothing would be erased, and the case would no longer test a missing entry.
    ASSERT_EQ((*json)[c.arrangement]["rects"].erase(c.removed), 1u);
    // Opening the output stream empties the file first, so the shorter text leaves no tail of the
    // old one. The stream closes with the statement, before the scene is built.
    std::ofstream(file) << json->dump(2);
    GameSceneFixture::Options options = combat_test::WithAssets(assets);
    options.build = false;
    GameSceneFixture game(options);
    try {
      game.Build();
      ADD_FAILURE() << "built a scene with a button the layout does not place";
    } catch (const PersistentStorage::ConfigError& e) {
      // Checks one continuous piece of the message, from the file's full path to the reason. For
      // the second case it ends in "portrait.rects.Hud/BuyDetailButton: the button has no entry".
      EXPECT_NE(std::string(e.what()).find("Screen layout " + file.string() + ": " + c.arrangement + ".rects." + c.button +
                                           ": the button has no entry"),
                std::string::npos)
          << e.what();
    }
  }
}

// Goes from portrait to landscape and back on one running scene, holding on to the same two camera
// objects throughout. The arrangement must therefore be applied to the existing components;
// replacing them would leave these references dangling.
TEST(ScreenLayout, ATurnedScreenTakesTheOtherArrangementAtOnceAndBackAgain) {
  GameSceneFixture game;
  game.Step(2);
  const engine::ScreenRect buy = RectOf(game, "Hud/BuyDetailButton");
  engine::SceneCamera& main = Camera(game, "World/Main Camera");
  engine::SceneCamera& workshop = Camera(game, "World/Workshop Camera");
  // A copy, not a reference: it has to keep the portrait position while the node itself may be
  // moved by the landscape arrangement.
  const Vec3 camera = main.Node().Position();
  ASSERT_TRUE(workshop.IsActiveAndEnabled());
  EXPECT_EQ(engine::SceneCamera::Main(game.Scene()), &main);
  // Screen y grows upwards, so the workshop is below the road when its top edge is no higher than
  // the road's bottom edge. Touching edges are allowed.
  EXPECT_LE(workshop.viewport.max.y, main.viewport.min.y) << "portrait: the workshop below the road";

  // Turned: before any frame, the next hit test already sees the other arrangement.
  game.Scene().SetScreenSize({960.f, 540.f});
  EXPECT_TRUE(workshop.IsActiveAndEnabled());
  EXPECT_EQ(engine::SceneCamera::Main(game.Scene()), &main);
  EXPECT_LE(main.viewport.max.x, workshop.viewport.min.x) << "landscape: side by side";
  auto* hud = scenes::FindNodeByPath(game.Scene(), "Hud")->GetComponent<engine::Canvas>();
  EXPECT_FLOAT_EQ(hud->ScaleFactor(), 1.f) << "landscape has a landscape reference";
  // The two points are asked for after the turn, so they must already come from the landscape
  // arrangement: the tap has to fall in the road's view and the buy button in the workshop's.
  EXPECT_TRUE(main.ViewportContains(*game.Probe().TapPoint()));
  EXPECT_TRUE(workshop.ViewportContains(*game.Probe().BuyPoint()));

  game.Scene().SetScreenSize({540.f, 960.f});
  game.Step();
  EXPECT_LE(workshop.viewport.max.y, main.viewport.min.y);
  // Compared exactly, here and for the button below. Coming back must restore the authored values;
  // an arrangement applied as an offset to the current state could drift a little with each turn.
  EXPECT_EQ(main.Node().Position(), camera);
  const engine::ScreenRect back = RectOf(game, "Hud/BuyDetailButton");
  EXPECT_EQ(back.min, buy.min);
  EXPECT_EQ(back.max, buy.max);
}

// The steps form one chain on a single board, and each relies on where the previous one left the
// part, so their order matters.
TEST(ScreenLayout, InLandscapeTheRoadAndTheWorkshopSitSideBySideAndEveryGestureWorks) {
  GameSceneFixture game;
  game.Scene().SetScreenSize({960.f, 540.f});
  game.Step(2);
  const auto car = game.Probe().Project(game.Probe().Player()->Node().Position());
  ASSERT_TRUE(car);
  // 480 and 270 are the halves of the 960 by 540 screen. With y growing upwards, a y below 270 is
  // the lower half.
  EXPECT_LT(car->x, 480.f) << "the road on the left";
  EXPECT_LT(car->y, 270.f) << "the car low in its view";
  for (const auto& cell : game.Probe().Cells()) {
    const auto p = game.Probe().CellPoint(cell.x, cell.y);
    ASSERT_TRUE(p);
    EXPECT_GT(p->x, 480.f) << "the board on the right";
  }
  EXPECT_GT(game.Probe().BoxPoint()->x, 480.f);

  // The money has to be there before the first click on the buy button. The two parts bought land
  // in cells (0, 0) and (0, 1), which the next drag merges.
  game.Holder().AddMoney(1000.f);
  game.Step(1);
  ASSERT_TRUE(game.ClickBuy());
  ASSERT_TRUE(game.ClickBuy());
  ASSERT_TRUE(game.Drag({0, 1}, DragTarget::Cell(0, 0)));
  EXPECT_EQ(game.LevelAt(0, 0), 1) << "merged on the board";
  // The level 1 part is used up by the weapon, which frees cell (0, 0). The next purchase
  // therefore lands there again, as a level 0 part.
  ASSERT_TRUE(game.Drag({0, 0}, DragTarget::Weapon()));
  EXPECT_EQ(game.Record().WeaponLevel, 1) << "from the workshop's view onto the road's";
  ASSERT_TRUE(game.ClickBuy());
  // Let go away from every target, the part returns to its cell with its level unchanged, so the
  // drag to the box can start from the same place.
  ASSERT_TRUE(game.Drag({0, 0}, DragTarget::Off()));
  EXPECT_EQ(game.LevelAt(0, 0), 0);
  ASSERT_TRUE(game.Drag({0, 0}, DragTarget::Box()));
  EXPECT_EQ(game.BoxPanel(), std::vector<int>{0});
  ASSERT_TRUE(game.ClickBox());
  EXPECT_TRUE(game.Probe().BoxPanelOpen());
  // The box lesson's two points lie on the panel's first entry and its close button.
  auto near = [](Vec3 a, std::optional<Vec2> b) { return b && glm::distance(Vec2(a), *b) < 2.f; };
  EXPECT_TRUE(near(scenes::FindNodeByPath(game.Scene(), "Tutorial/UiDetailPoint")->Position(), game.Probe().BoxEntryPoint(0)));
  EXPECT_TRUE(near(scenes::FindNodeByPath(game.Scene(), "Tutorial/ClosePoint")->Position(), game.Probe().BoxClosePoint()));
  ASSERT_TRUE(game.ClickBoxEntry(0));
  EXPECT_EQ(game.LevelAt(0, 0), 0);
  // Taking out the only entry may already have closed the panel, so it is closed by hand only if
  // it is still open. Either way the tap that follows is made with the panel shut.
  if (game.Probe().BoxPanelOpen()) {
    ASSERT_TRUE(game.CloseBox());
  }
  game.Tap();
  EXPECT_GT(game.Probe().InputCatcher()->Bonus(), 1.f) << "a tap on the road";
}

// The parameter is the screen size in pixels.
class TouchTargetTest : public ::testing::TestWithParam<Vec2> {};

// The limit is in real screen pixels and does not grow with the screen, so the same 64 applies at
// 540 by 960 and at 1080 by 1920. The world targets are measured by projecting their corners, the
// others by their rectangles.
TEST_P(TouchTargetTest, EveryTouchTargetIsAtLeast64PixelsOnEveryScreen) {
  GameSceneFixture game;
  game.Scene().SetScreenSize(GetParam());
  game.Step(2);
  constexpr float kMin = 64.f;
  EXPECT_GE(Side(RectOf(game, "Hud/BuyDetailButton")), kMin) << "buy";
  EXPECT_GE(Side(RectOf(game, "Hud/TapArea")), kMin) << "road";
  EXPECT_GE(Side(RectOf(game, "Hud/SoundSettings")), kMin) << "sound settings";
  EXPECT_GE(Side(RectOf(game, "Hud/SoundSettingsPanel/Music")), kMin) << "music switch";
  EXPECT_GE(Side(RectOf(game, "Hud/SoundSettingsPanel/Effects")), kMin) << "effects switch";

  // Each cell of the board, where a drop lands, and the box.
  const Vec3 o = layout::kBoardOrigin;
  const float c = layout::kCellSize;
  for (const auto& cell : game.Probe().Cells()) {
    // The cell's x runs along world x and its y along world z. Cell (2, 1) starts two cell sizes
    // along x and one along z from the board's origin, and the four points below are its corners
    // on the board's plane.
    const Vec3 a = o + Vec3(cell.x * c, 0.f, cell.y * c);
    EXPECT_GE(ProjectedSide(game, {a, a + Vec3(c, 0.f, 0.f), a + Vec3(0.f, 0.f, c), a + Vec3(c, 0.f, c)}), kMin)
        << "cell " << cell.x << "," << cell.y;
  }
  // The box's position is its centre in x and z but its base in y, so the top is at twice the half
  // height. The points are the bottom edge on the low z side and the top edge on the high z side.
  const Vec3 b = layout::kBoxPosition, h = layout::kBoxSize * 0.5f;
  EXPECT_GE(ProjectedSide(game, {b + Vec3(-h.x, 0.f, -h.z), b + Vec3(h.x, 0.f, -h.z), b + Vec3(-h.x, 2.f * h.y, h.z),
                                 b + Vec3(h.x, 2.f * h.y, h.z)}),
            kMin)
      << "box";

  // The box panel's entries and its close button.
  game.Scene().FindComponent<Plugins::Code::Merge::DetailBox>()->AddDetail(0, false);
  // A detail was put in first so that the panel has an entry to measure; with an empty list the
  // loop below would check nothing.
  ASSERT_TRUE(game.ClickBox());
  for (auto* entry : game.Probe().BoxView()->Entries())
    EXPECT_GE(Side(entry->Node().GetComponent<engine::UIRect>()->GetScreenRect()), kMin) << "entry";
  EXPECT_GE(Side(game.Probe().BoxView()->closeButton->Node().GetComponent<engine::UIRect>()->GetScreenRect()), kMin)
      << "close";
  ASSERT_TRUE(game.CloseBox());

  // The bonus buttons, popped up.
  combat_test::Kill(*combat_test::LiveEnemy(game.Scene()));
  // Waits for the buttons to be ready before reading their rectangles, so that a button still
  // popping up is not what gets measured.
  ASSERT_TRUE(game.RunUntil([&] { return game.BonusButtonsReady(); }, 60 * 4));
  auto* bonus = game.Probe().BonusView();
  for (const auto* button : {bonus->getDetailButton.Get(), bonus->upgradeEnemyKillBonusButton.Get(), bonus->upgradeFireRateButton.Get()})
    EXPECT_GE(Side(button->Node().GetComponent<engine::UIRect>()->GetScreenRect()), kMin) << button->Node().Name();
}

// The last argument builds the test names. GoogleTest accepts only letters, digits and underscores
// there, so the sizes are cast to int: a float would bring a decimal point into the name. The
// first one becomes "540x960".
INSTANTIATE_TEST_SUITE_P(Screens, TouchTargetTest, ::testing::Values(Vec2(540.f, 960.f), Vec2(1080.f, 1920.f), Vec2(960.f, 540.f)),
                         [](const ::testing::TestParamInfo<Vec2>& p) {
                           return std::to_string(int(p.param.x)) + "x" + std::to_string(int(p.param.y));
                         });

namespace {

// The name is used as the test's suffix, which is why 19.5:9 is written with an underscore.
struct Shape {
  const char* name;
  Vec2 size;
};

// Phones people own, from 4:3 to 21:9, held either way.
const Shape kShapes[] = {
    {"4x3_portrait", {768.f, 1024.f}},   {"16x9_portrait", {540.f, 960.f}}, {"19_5x9_portrait", {390.f, 844.f}},
    {"20x9_portrait", {360.f, 800.f}},   {"21x9_portrait", {360.f, 840.f}}, {"4x3_landscape", {1024.f, 768.f}},
    {"16x9_landscape", {960.f, 540.f}}, {"19_5x9_landscape", {844.f, 390.f}}, {"20x9_landscape", {800.f, 360.f}},
    {"21x9_landscape", {840.f, 360.f}},
};

// Points exactly on an edge count as on the screen, so an element may lie flush against the
// border.
bool OnScreen(Vec2 p, Vec2 screen) { return p.x >= 0.f && p.y >= 0.f && p.x <= screen.x && p.y <= screen.y; }
// The rectangle is aligned with the axes, so two opposite corners inside the screen mean the whole
// of it is inside.
bool OnScreen(const engine::ScreenRect& r, Vec2 screen) { return OnScreen(r.min, screen) && OnScreen(r.max, screen); }

// Everything an arrangement may move: the cameras as they frame the world, every placed
// element where it lands on the screen.
std::string Placement(GameSceneFixture& game) {
  std::ostringstream out;
  // Together with the fixed format this means four decimals, so 0.333333 is written as 0.3333.
  // Tiny rounding differences between two ways of reaching the same layout are mostly hidden,
  // while a visible shift still changes the text.
  out.precision(4);
  out << std::fixed;
  for (const char* path : {"World/Main Camera", "World/Workshop Camera"}) {
    engine::SceneCamera& c = Camera(game, path);
    const Vec3 p = c.Node().Position(), f = c.Node().Forward();
    out << path << ": active " << c.Node().ActiveSelf() << " at " << p.x << "," << p.y << "," << p.z << " looking " << f.x
        << "," << f.y << "," << f.z << " fov " << c.fieldOfView << " viewport " << c.viewport.min.x << ","
        << c.viewport.min.y << "," << c.viewport.max.x << "," << c.viewport.max.y << " shift " << c.lensShift.x << ","
        << c.lensShift.y << " subject " << c.subject.has_value() << "\n";
  }
  const auto* layoutSwitch = game.Scene().FindComponent<scenes::ScreenLayoutSwitch>();
  // Both arrangements are walked, whichever is in force. An element that only the other
  // arrangement places could be left displaced after a turn, and it would go unnoticed if only the
  // current list were written. Elements in both lists simply appear twice.
  for (const auto* arrangement : {&layoutSwitch->Layout().portrait, &layoutSwitch->Layout().landscape})
    for (const auto& [path, placement] : arrangement->rects) {
      const engine::ScreenRect r = RectOf(game, path.c_str());
      out << path << ": " << r.min.x << "," << r.min.y << " .. " << r.max.x << "," << r.max.y << "\n";
    }
  for (const auto& cell : game.Probe().Cells())
    if (auto p = game.Probe().CellPoint(cell.x, cell.y)) out << "cell " << p->x << "," << p->y << "\n";
  return out.str();
}

// GoogleTest finds this function through the namespace of its argument, so it has to stay in the
// same one as Shape. Without it a failing case would show the parameter as raw bytes.
void PrintTo(const Shape& shape, std::ostream* out) { *out << shape.size.x << "x" << shape.size.y; }

class ScreenShapeTest : public ::testing::TestWithParam<Shape> {};

}  // namespace

TEST_P(ScreenShapeTest, ShowsTheWholeRoadBoardBoxBuyButtonAndTopBar) {
  const Vec2 screen = GetParam().size;
  GameSceneFixture game;
  game.Scene().SetScreenSize(screen);
  game.Step(2);

  // The top bar and everything on it, and the buy button, inside the screen.
  const engine::ScreenRect topBar = RectOf(game, "Hud/TopBar");
  // The sides may reach past the screen, but the top edge must meet the screen's within half a
  // pixel. A bottom edge above 0 rules out a bar that covers the full height.
  EXPECT_TRUE(topBar.min.x <= 0.f && topBar.max.x >= screen.x && std::abs(topBar.max.y - screen.y) < 0.5f && topBar.min.y > 0.f)
      << "the top bar spans the top of the screen";
  for (const char* path : {"Hud/Money", "Hud/WeaponBadge", "Hud/CarBadge", "Hud/SoundSettings",
                           "Hud/BuyDetailButton"})
    EXPECT_TRUE(OnScreen(RectOf(game, path), screen)) << path;

  // The board with its frame, every cell, and the box, each inside the camera that shows it.
  engine::SceneCamera& workshop = Camera(game, "World/Workshop Camera");
  // A failed ASSERT_TRUE inside a lambda leaves only the lambda, so the remaining corners are
  // still checked. A point has to pass both tests: being in the workshop's viewport and being on
  // the screen.
  const auto inWorkshop = [&](Vec3 world, const std::string& what) {
    const auto p = game.Probe().Project(world);
    ASSERT_TRUE(p) << what;
    EXPECT_TRUE(workshop.ViewportContains(*p) && OnScreen(*p, screen)) << what << " at " << p->x << "," << p->y;
  };
  const Vec3 o = layout::kBoardOrigin;
  const float c = layout::kCellSize, frame = 0.06f;
  // The corner diagonally opposite the origin: columns count along x and rows along z. The checked
  // corners lie a further 0.06 outside the cells, to take in the frame.
  const Vec3 far = o + Vec3(layout::kBoardColumns * c, 0.f, layout::kBoardRows * c);
  for (const Vec3& corner : {Vec3(o.x - frame, o.y, o.z - frame), Vec3(far.x + frame, o.y, o.z - frame),
                             Vec3(o.x - frame, o.y, far.z + frame), Vec3(far.x + frame, o.y, far.z + frame)})
    inWorkshop(corner, "board corner");
  const Vec3 b = layout::kBoxPosition, h = layout::kBoxSize * 0.5f;
  for (const Vec3& corner : {b + Vec3(-h.x, 0.f, -h.z), b + Vec3(h.x, 0.f, -h.z), b + Vec3(-h.x, 2.f * h.y, h.z),
                             b + Vec3(h.x, 2.f * h.y, h.z)})
    inWorkshop(corner, "box corner");

  // Both edges of the road from the car to the far end of the enemies' range, in the road's
  // view and below the top bar.
  engine::SceneCamera& road = Camera(game, "World/Main Camera");
  // The far limit is added to the car's own z, so the stretch checked begins at the car and not at
  // the world's origin.
  const float carZ = game.Probe().Player()->Node().Position().z;
  for (float z : {carZ, carZ + layout::kEnemyMaxZ})
    for (float x : {-layout::kRoadWidth * 0.5f, layout::kRoadWidth * 0.5f}) {
      // Projects with the road camera directly, which also yields the depth. A point behind the
      // camera can still land on plausible screen coordinates, so z must be above 0 before x and y
      // mean anything.
      const Vec3 p = road.WorldToScreenPoint({x, 0.f, z});
      EXPECT_TRUE(p.z > 0.f && road.ViewportContains(Vec2(p)) && p.y < topBar.min.y)
          << "road edge " << x << " at z " << z << " -> " << p.x << "," << p.y;
    }
  // The workshop does not reach under the top bar.
  EXPECT_LE(game.Probe().Project(Vec3(o.x, o.y, far.z))->y, topBar.min.y);
}

// Compares a scene that went through several turns with one that only ever had the final size.
// Whatever a turn fails to undo shows up as a difference between the two texts.
TEST_P(ScreenShapeTest, AnySequenceOfTurnsEndsOnTheScreenOfAFreshStart) {
  const Vec2 screen = GetParam().size;
  const Vec2 turned(screen.y, screen.x);
  GameSceneFixture fresh;
  fresh.Scene().SetScreenSize(screen);
  fresh.Step(8);  // as many frames as below: the hand's pulse is at the same point
  const std::string expected = Placement(fresh);

  GameSceneFixture game;
  // Seven sizes with one frame each, plus the frame after the loop, make the 8 frames of the fresh
  // scene. Adding or removing a size means changing that count too. The list must end with the
  // shape under test, since that is what the expected text was taken from.
  for (const Vec2 size : {screen, turned, screen, Vec2(540.f, 960.f), Vec2(960.f, 540.f), turned, screen}) {
    game.Scene().SetScreenSize(size);
    game.Step(1);
  }
  game.Step(1);
  // The whole text is compared at once, and a failure prints both versions with a path on each
  // camera or element line, which shows what was left out of place.
  EXPECT_EQ(Placement(game), expected);
}

INSTANTIATE_TEST_SUITE_P(Phones, ScreenShapeTest, ::testing::ValuesIn(kShapes),
                         [](const ::testing::TestParamInfo<Shape>& p) { return std::string(p.param.name); });
