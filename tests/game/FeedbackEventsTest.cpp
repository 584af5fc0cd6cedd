// The moments that sounds and effects answer, played on the real scene with a finger: each
// event is raised once per moment, after the change it reports, so a listener reads the new
// state (the bought detail on the board, the new weapon level in the record, ...).
#include "engine/core/Scene.h"
#include "engine/ui/PointerRouter.h"
#include "engine/ui/UIButton.h"
#include "game/enemies/FlyingPart.h"
#include "game/merge/Detail.h"
#include "game/merge/DetailBox.h"
#include "game/merge/DetailGrid.h"
#include "game/merge/Slot.h"
#include "game/storage/PlayerData.h"
#include "game/ui/BonusView.h"
#include "game/ui/BuyDetailButton.h"
#include "game/ui/DetailBoxView.h"
#include "game/ui/FlyMoneyViewManager.h"
#include "game/upgrades/CarUpgrade.h"
#include "game/upgrades/WeaponUpgrade.h"
#include "game/weapons/Weapon.h"
#include "tests/game/CombatTestSupport.h"
#include "tests/game/SavedRecord.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using Plugins::Code::Merge::Detail;
using scenes::DragTarget;
using testing_support::GameSceneFixture;
using Board = std::vector<std::optional<int>>;

using saved_record::Saved;

// Every workshop event of the scene, written down with what its listener saw at that moment.
struct WorkshopLog {
  // Kept in order of arrival and compared as a whole, so a missing, doubled or misplaced event
  // fails a case.
  std::vector<std::string> lines;

  // The listeners hold `this` and a reference to the fixture, so the log has to stay where it was
  // built while the scene runs; a copy or a move would leave them writing to the old object.
  explicit WorkshopLog(GameSceneFixture& game) {
    auto& probe = game.Probe();
    auto* grid = probe.Grid();
    const auto watch = [this, &game](Detail& detail) {
      detail.OnDropRefused.Add([this, &game](Detail& d) {
        // Already back: the detail stands at the centre of its own cell.
        const bool home = d.Slot() && d.Node().Position() == d.Slot()->WorldPosition();
        lines.push_back("refused " + std::to_string(d.Level()) + (home ? " home" : " away"));
        (void)game;
      });
    };
    // Details from the saved board already exist when the log is built, so OnDetailCreated will
    // not tell of them. They are watched through their slots here, and later ones through the
    // event below.
    for (const auto& slot : grid->Slots())
      if (Detail* d = slot->Detail()) watch(*d);
    // `watch` is captured by value because it is a local of this constructor, while the listener
    // lives on in the grid.
    grid->OnDetailCreated.Add([watch](Detail& d) { watch(d); });
    // Looks the level up again through the board at the detail's own cell. Two details of level 2
    // give "merged 3 board 3"; a board not yet updated would show another number, or -1 for an
    // empty cell.
    grid->OnMerged.Add([this, &game](Detail& d) {
      const auto cell = d.Slot()->GridPosition();
      lines.push_back("merged " + std::to_string(d.Level()) + " board " +
                      std::to_string(game.LevelAt(cell.x, cell.z).value_or(-1)));
    });
    // A purchase on an empty board lands in cell (0, 0). Saved sets the price to 10, so 100
    // becomes 90, and reading 90 here proves that the payment came before the event.
    probe.BuyButton()->OnBought.Add([this, &game] {
      lines.push_back("bought board " + std::to_string(game.LevelAt(0, 0).value_or(-1)) + " money " +
                      std::to_string(static_cast<int>(game.Record().Money)));
    });
    // The event's level and the stored one are written side by side: they agree when the record
    // was updated before the event was raised.
    probe.WeaponUpgrade()->OnUpgraded.Add([this, &game](int level) {
      lines.push_back("weapon " + std::to_string(level) + " record " + std::to_string(game.Record().WeaponLevel));
    });
    probe.CarUpgrade()->OnUpgraded.Add([this, &game](int level) {
      lines.push_back("car " + std::to_string(level) + " record " + std::to_string(game.Record().CarLevel));
    });
    // The panel's size shows that the view has already taken the new entry in: the first stored
    // detail reads "panel 1".
    probe.Box()->OnStored.Add([this, &game](int level) {
      lines.push_back("stored " + std::to_string(level) + " panel " + std::to_string(game.BoxPanel().size()));
    });
    // Reads both ends of the move: the detail is already on the board and its entry already gone
    // from the panel.
    probe.BoxView()->OnEntryTaken.Add([this, &game](int level) {
      lines.push_back("taken " + std::to_string(level) + " board " + std::to_string(game.LevelAt(0, 0).value_or(-1)) +
                      " panel " + std::to_string(game.BoxPanel().size()));
    });
    // The router tells of clicks on any button, so the buy button is recognised by its address and
    // the others are logged as a plain "click".
    game.Scene().Service<engine::PointerRouter>().ButtonClicked.Add([this, &game](engine::UIButton& button) {
      lines.push_back(&button == game.Probe().BuyButton()->button.Get() ? "click buy" : "click");
    });
  }
};

TEST(FeedbackEvents, WorkshopMomentsComeOnceEachAfterTheirChange) {
  struct Case {
    const char* name;
    // Levels in slot order, with z running fastest: {2, 2} fills cells (0, 0) and (0, 1), since
    // index 1 becomes (1 / 3, 1 % 3). The drags therefore start from (0, 0).
    Board board;
    std::vector<int32_t> trash;
    std::function<void(GameSceneFixture&)> act;
    // The complete log. An empty list is a claim too: moving a detail to a free cell has to stay
    // silent.
    std::vector<std::string> expected;
  };
  const std::vector<Case> cases = {
      // The button's own listener buys first, then the generic click follows.
      {"buy", {}, {}, [](GameSceneFixture& g) { g.ClickBuy(); }, {"bought board 0 money 90", "click buy"}},
      {"merge", {2, 2}, {}, [](GameSceneFixture& g) { g.Drag({0, 0}, DragTarget::Cell(0, 1)); }, {"merged 3 board 3"}},
      {"unequal levels", {2, 1}, {}, [](GameSceneFixture& g) { g.Drag({0, 0}, DragTarget::Cell(0, 1)); },
       {"refused 2 home"}},
      {"beside the board", {2}, {}, [](GameSceneFixture& g) { g.Drag({0, 0}, DragTarget::Off()); }, {"refused 2 home"}},
      {"a move is no refusal", {2}, {}, [](GameSceneFixture& g) { g.Drag({0, 0}, DragTarget::Cell(1, 1)); }, {}},
      {"weapon", {3}, {}, [](GameSceneFixture& g) { g.Drag({0, 0}, DragTarget::Weapon()); }, {"weapon 3 record 3"}},
      {"weapon refuses its own level", {0}, {}, [](GameSceneFixture& g) { g.Drag({0, 0}, DragTarget::Weapon()); },
       {"refused 0 home"}},
      // The car steps up one level at a time but tells of the level it reached once.
      {"car", {2}, {}, [](GameSceneFixture& g) { g.Drag({0, 0}, DragTarget::Car()); }, {"car 2 record 2"}},
      {"into the box", {1}, {}, [](GameSceneFixture& g) { g.Drag({0, 0}, DragTarget::Box()); }, {"stored 1 panel 1"}},
      {"out of the box", {}, {4},
       [](GameSceneFixture& g) {
         // Opening the box adds no line: the single "click" expected here follows "taken", so it
         // belongs to the entry.
         g.ClickBox();
         g.ClickBoxEntry(0);
       },
       {"taken 4 board 4 panel 0", "click"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameSceneFixture game(Saved(100.f, c.board, c.trash));
    // The scene runs its first frame before the log subscribes, so events raised during start-up
    // do not appear in the lines.
    game.Step();
    WorkshopLog log(game);
    c.act(game);
    // One more frame gives a late or repeated event the chance to reach the log before the
    // comparison.
    game.Step();
    EXPECT_EQ(log.lines, c.expected);
  }
}

TEST(FeedbackEvents, CombatMomentsComeAfterTheirChange) {
  GameSceneFixture game(Saved(0.f, {}));
  game.Step();
  std::vector<std::string> seen;
  // -1 means that no shot has been heard yet.
  int bulletsAtShot = -1;
  for (auto* weapon : game.Scene().FindComponents<Plugins::Code::User::Weapons::Weapon>())
    weapon->OnShot.Add([&](Plugins::Code::User::Weapons::Weapon&) {
      // Just the first shot is measured. Later ones may find earlier bullets still flying, and the
      // count would no longer have to be 1.
      if (bulletsAtShot < 0) bulletsAtShot = static_cast<int>(combat_test::Bullets(game.Scene()).size());
    });
  float shownMoney = -1.f, recordAtShow = -1.f;
  game.Probe().Scene().FindComponent<Plugins::Code::UI::FlyMoneyViewManager>()->OnMoneyShown.Add([&](float amount) {
    // Keeps the first payment and ignores the rest. The saved game starts with no money, so the
    // balance equals the amount shown for the first payment; after a second one it would be their
    // sum.
    if (shownMoney >= 0.f) return;
    shownMoney = amount;
    recordAtShow = game.Record().Money;
  });

  // Waits up to 10 seconds, or 600 frames. The weapon and money listeners are attached before this
  // because firing may begin meanwhile; the parts belong to this enemy and can be watched only
  // once it is known.
  auto* enemy = combat_test::WaitForEnemyOnRoad(game);
  ASSERT_NE(enemy, nullptr);
  std::vector<bool> partLooseAtRaise;
  for (auto* part : enemy->Node().GetComponentsInChildren<Plugins::Code::Enemies::FlyingPart>(true))
    part->OnFellOff.Add([&](Plugins::Code::Enemies::FlyingPart& p) {
      // Both conditions are read inside the listener: the part has to be marked as fallen and
      // already be detached from its parent when it tells of it.
      partLooseAtRaise.push_back(p.IsFallOff() && p.Node().Parent() == nullptr);
    });
  ASSERT_TRUE(game.RunUntil([&] { return shownMoney >= 0.f; }, 60 * 20)) << "a bullet hit and paid";
  EXPECT_EQ(bulletsAtShot, 1) << "the bullet exists when the shot is told";
  EXPECT_FLOAT_EQ(recordAtShow, shownMoney) << "the amount is credited when it is told";

  auto* view = game.Probe().BonusView();
  bool shownAtRaise = false;
  // IsShown is read during the event, not afterwards, so an event raised before the view opens
  // would store false.
  view->OnShown.Add([&] { shownAtRaise = view->IsShown(); });
  std::vector<std::string> picks;
  view->OnPicked.Add([&](Plugins::Code::UI::BonusView::Choice choice) {
    // Records the view and the enemy count at the moment of the pick. LiveEnemies leaves out the
    // killed one, so "enemies 1" is its successor, already created.
    picks.push_back(std::string(choice == Plugins::Code::UI::BonusView::Choice::FireRate ? "firerate" : "other") +
                    (view->IsShown() ? " shown" : " hidden") + " enemies " +
                    std::to_string(combat_test::LiveEnemies(game.Scene()).size()));
  });
  // No frame is stepped between the kill and the checks below: the view has to open and the parts
  // have to come loose within the TakeDamage call itself.
  combat_test::Kill(*enemy);
  EXPECT_TRUE(shownAtRaise);
  EXPECT_FALSE(partLooseAtRaise.empty()) << "the kill tears every part loose";
  // Compares with a list of the same length holding only true. Two empty lists would also match,
  // hence the check above that at least one part was heard.
  EXPECT_EQ(partLooseAtRaise, std::vector<bool>(partLooseAtRaise.size(), true));
  // The buttons are not clickable at once; up to 3 seconds are allowed before the finger goes
  // down.
  ASSERT_TRUE(game.RunUntil([&] { return game.BonusButtonsReady(); }, 60 * 3));
  ASSERT_TRUE(game.ClickBonus(scenes::BonusKind::FireRate));
  EXPECT_EQ(picks, std::vector<std::string>{"firerate hidden enemies 1"}) << "granted, hidden, the next enemy coming";
}

}  // namespace
