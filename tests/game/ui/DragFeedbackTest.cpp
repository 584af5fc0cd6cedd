// A held piece on the real scene, driven by the finger: it is lifted under the finger and
// larger than at rest, what would take it lights up, it settles into its cell when let go,
// and a refused drop says why. What the drops do is the board's (tested with the board).
#include "engine/core/Scene.h"
#include "engine/ui/PointerRouter.h"
#include "engine/ui/TextLabel.h"
#include "engine/view/DrawOnTop.h"
#include "engine/view/MeshRenderer.h"
#include "engine/view/SceneCamera.h"
#include "game/merge/Detail.h"
#include "game/merge/DetailBox.h"
#include "game/merge/DetailGrid.h"
#include "game/merge/Slot.h"
#include "game/storage/PlayerData.h"
#include "game/ui/DragFeedback.h"
#include "game/upgrades/CarUpgrade.h"
#include "game/upgrades/WeaponUpgrade.h"
#include "persistent_storage/JsonCodec.h"
#include "tests/support/GameSceneFixture.h"
#include "tests/support/ShippedConfigs.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using Plugins::Code::Merge::Detail;
using Plugins::Code::UI::DragFeedback;
using Plugins::Code::User::PlayerData;
using scenes::DragTarget;
using testing_support::GameSceneFixture;

// Builds fixture options from a stored record. Level i goes to cell (i / 3, i % 3), so {1, 0,
// nullopt, 1} puts level 1 at (0,0), level 0 at (0,1), no level at (0,2) and level 1 at (1,0).
GameSceneFixture::Options Board(std::vector<std::optional<int>> levels, int weaponLevel = 0, int carLevel = 0) {
  PlayerData data;
  data.CurrentDetailPrice = 10;
  data.IncomeMultiplier = 1.f;
  data.FireRateMultiplier = 1.f;
  data.WeaponLevel = weaponLevel;
  data.CarLevel = carLevel;
  data.TapWasShown = data.DetailMergeTutorialWasShown = data.WeaponMergeTutorialWasShown = data.BoxTutorialWasShown = true;
  // The list must exist before the loop writes through it; with no levels given, an empty list is
  // still stored.
  data.Details.emplace();
  for (size_t i = 0; i < levels.size(); ++i)
    data.Details->push_back({engine::Vec3i(static_cast<int>(i) / 3, 0, static_cast<int>(i) % 3), levels[i]});
  GameSceneFixture::Options options;
  options.storedRecord = PersistentStorage::ToJson(data);
  return options;
}

// Drags by hand, so the test can look while the finger is down.
struct Finger {
  // Held by reference, so the fixture must outlive the finger.
  GameSceneFixture& game;
  engine::PointerRouter& router;
  // The last point sent to the router: MoveTo starts from it and Up releases there.
  engine::Vec2 at{0.f};
  explicit Finger(GameSceneFixture& g) : game(g), router(g.Scene().Service<engine::PointerRouter>()) {}
  void Down(engine::Vec2 p) {
    at = p;
    router.PointerDown(p);
    // Each pointer event is followed by one frame, so the scene has reacted before the test looks.
    game.Step();
  }
  // Moves in equal parts, one frame each. The last part has a mix factor of exactly 1, so the
  // finger ends on p; with steps at 0 it does not move at all.
  void MoveTo(engine::Vec2 p, int steps = 6) {
    // A copy, because the loop overwrites the current point while it still needs the start.
    const engine::Vec2 from = at;
    for (int i = 1; i <= steps; ++i) {
      at = glm::mix(from, p, static_cast<float>(i) / static_cast<float>(steps));
      router.PointerMove(at);
      game.Step();
    }
  }
  void Up() {
    router.PointerUp(at);
    game.Step();
  }
};

// The cell must hold a piece, since both the slot and its detail are dereferenced unchecked.
Detail& At(GameSceneFixture& game, int x, int z) { return *game.Grid().GetSlot({x, 0, z})->Detail(); }

// The strongest highlight among the renderers found under the node, or 0 when there are none.
float MaxHighlight(engine::SceneNode& node) {
  float h = 0.f;
  for (auto* r : node.GetComponentsInChildren<engine::MeshRenderer>(false)) h = std::max(h, r->highlight);
  return h;
}

}  // namespace

TEST(DragFeedback, AHeldPieceIsLiftedUnderTheFingerAndWhatWouldTakeItLightsUp) {
  // Level 1 at (0,0) and (1,0), level 0 at (0,1); a level-0 weapon and car take a level 1.
  GameSceneFixture game(Board({1, 0, std::nullopt, 1}));
  game.Step();
  auto& feedback = *game.Scene().FindComponent<DragFeedback>();
  Detail& held = At(game, 0, 0);
  const engine::SceneCamera* camera = engine::SceneCamera::Showing(game.Scene(), held.Node().Position());
  // Measured before the pick-up, since the held size is checked as this scale times the lift
  // factor.
  const float rest = camera->PixelsPerUnitAt(held.Node().Position());

  Finger finger(game);
  finger.Down(*game.Probe().CellPoint(0, 0));
  const engine::Vec2 over = *game.Probe().TargetPoint(DragTarget::Car());
  finger.MoveTo(over);
  // The finger rests for 20 more frames, giving the lift time to reach its full size.
  game.Step(20);
  ASSERT_EQ(feedback.Held(), &held);
  auto* top = held.Node().GetComponent<engine::DrawOnTop>();
  ASSERT_NE(top, nullptr);
  EXPECT_TRUE(top->IsActiveAndEnabled());
  EXPECT_NEAR(top->pixelsPerUnit, rest * feedback.lift, rest * 0.02f) << "lifted to its held size";
  EXPECT_NEAR(top->screenPoint.x, over.x, 1.f) << "under the finger";
  EXPECT_GT(top->screenPoint.y, over.y) << "a little above it, so the finger does not hide it";
  EXPECT_GT(top->shadowAlpha, 0.f);

  // Lit over a whole pulse: the equal piece, the weapon, the car, the box; not the unequal one.
  std::vector<float> lit(5, 0.f);
  for (int frame = 0; frame < 60; ++frame) {
    // The highlight varies over time, so one frame could catch it low; keeping the maximum also
    // means that the unequal piece must stay at 0 in every one of the 60 frames.
    lit[0] = std::max(lit[0], MaxHighlight(At(game, 1, 0).Node()));
    lit[1] = std::max(lit[1], MaxHighlight(game.Scene().FindComponent<Plugins::Code::User::Upgrades::WeaponUpgrade>()->Node()));
    lit[2] = std::max(lit[2], MaxHighlight(game.Scene().FindComponent<Plugins::Code::User::Upgrades::CarUpgrade>()->Node()));
    lit[3] = std::max(lit[3], MaxHighlight(game.Scene().FindComponent<Plugins::Code::Merge::DetailBox>()->Node()));
    lit[4] = std::max(lit[4], MaxHighlight(At(game, 0, 1).Node()));
    game.Step();
  }
  EXPECT_GT(lit[0], 0.2f) << "the equal piece";
  EXPECT_GT(lit[1], 0.2f) << "the weapon";
  EXPECT_GT(lit[2], 0.2f) << "the car";
  EXPECT_GT(lit[3], 0.2f) << "the box";
  EXPECT_EQ(lit[4], 0.f) << "a piece it does not merge with";

  // Let go on the equal piece: merged, nothing lit any more.
  finger.MoveTo(*game.Probe().TargetPoint(DragTarget::Cell(1, 0)));
  finger.Up();
  // Two level 1 pieces make one of level 2.
  EXPECT_EQ(game.LevelAt(1, 0), 2);
  EXPECT_EQ(feedback.Held(), nullptr);
  EXPECT_EQ(MaxHighlight(game.Scene().FindComponent<Plugins::Code::User::Upgrades::CarUpgrade>()->Node()), 0.f);
}

TEST(DragFeedback, ADropNothingTookSettlesBackWithAShakeAndSaysWhyWhenTheWeaponOrCarRefused) {
  struct Case {
    const char* what;
    GameSceneFixture::Options options;
    DragTarget target;
    // Empty when the drop is refused without a word; the label must then stay hidden.
    std::string reason;
  };
  // Levels count from 0 but are shown from 1, and the weapon or car wants a piece one level above
  // its own. A weapon at 3 needs a level 4 piece, shown as Lv.5; a car at 1 needs level 2, shown
  // as Lv.3.
  const Case cases[] = {
      {"the weapon at its highest level", Board({5}, testing_support::ShippedTopWeaponLevel()), DragTarget::Weapon(), "MAX"},
      {"a piece below the weapon's level", Board({2}, 3), DragTarget::Weapon(), "NEED Lv.5"},
      {"a piece of the car's own level", Board({1}, 0, 1), DragTarget::Car(), "NEED Lv.3"},
      {"beside the board", Board({1}), DragTarget::Off(), ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GameSceneFixture game(c.options);
    game.Step();
    auto& feedback = *game.Scene().FindComponent<DragFeedback>();
    Detail& piece = At(game, 0, 0);
    // Taken before the press, to compare with the position after the whole drag.
    const engine::Vec3 rest = piece.Node().Position();
    Finger finger(game);
    finger.Down(*game.Probe().CellPoint(0, 0));
    finger.MoveTo(*game.Probe().TargetPoint(c.target));
    finger.Up();
    // Checked one frame after the release, before the settle time has run: the board has its piece
    // back without waiting for the movement on screen.
    EXPECT_EQ(game.LevelAt(0, 0), piece.Level()) << "back in its cell";
    EXPECT_EQ(feedback.LastReason(), c.reason);
    auto* label = game.Scene().FindComponent<DragFeedback>()->reason.Get();
    EXPECT_EQ(label->Node().ActiveSelf(), !c.reason.empty());
    if (!c.reason.empty()) {
      EXPECT_EQ(label->Text(), c.reason);
    }
    // Settled: back at its place on screen, and no longer lifted; then it shakes.
    game.RunSeconds(feedback.settleTime + 0.02f);
    // The component stays on the piece after settling and is only disabled, so it must be found
    // first and then be off.
    auto* top = piece.Node().GetComponent<engine::DrawOnTop>();
    ASSERT_NE(top, nullptr);
    EXPECT_FALSE(top->Enabled());
    float moved = 0.f;
    for (int frame = 0; frame < 10; ++frame) {
      // The shake moves the mesh holder inside the piece, not the piece's own node. The largest
      // offset over ten frames is kept, as a single frame might catch it near its centre.
      moved = std::max(moved, glm::length(piece.meshesHolder->LocalPosition()));
      game.Step();
    }
    EXPECT_GT(moved, 0.f) << "it shakes its head";
    // Long enough for both the shake and the reason label to finish.
    game.RunSeconds(1.f);
    EXPECT_EQ(piece.meshesHolder->LocalPosition(), engine::Vec3(0.f)) << "and comes to rest where it was";
    EXPECT_EQ(piece.Node().Position(), rest);
    EXPECT_FALSE(label->Node().ActiveSelf()) << "the reason has gone";
  }
}
