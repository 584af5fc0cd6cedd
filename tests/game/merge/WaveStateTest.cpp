// The loop between two enemies on the real scene: how often the bonus choice comes, what it
// offers once the workshop completes under it, and what its buttons say.
#include "engine/core/Scene.h"
#include "engine/di/InjectionContainer.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UIButton.h"
#include "game/merge/WaveState.h"
#include "game/storage/PlayerData.h"
#include "game/ui/BonusView.h"
#include "game/upgrades/BonusKinds.h"
#include "game/upgrades/CarUpgrade.h"
#include "game/upgrades/UpgradeConfig.h"
#include "game/upgrades/WorkshopProgress.h"
#include "persistent_storage/JsonCodec.h"
#include "tests/game/CombatTestSupport.h"
#include "tests/support/ShippedConfigs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

using combat_test::LiveEnemies;
using combat_test::LiveEnemy;
using scenes::BonusKind;
using testing_support::GameSceneFixture;
namespace Up = Plugins::Code::User::Upgrades;

// Looks the rule up in the scene's container on each call. The result is dereferenced unchecked,
// so the scene has to bind a WaveState.
Plugins::Code::Merge::WaveState& Wave(GameSceneFixture& game) {
  return *game.Scene().Service<engine::InjectionContainer>().TryResolve<Plugins::Code::Merge::WaveState>();
}

// With a period of 3 the choice is due at kill 1, then at 1 + 3 = 4 and 4 + 3 = 7. Seven kills
// therefore cover the first offer and two full periods.
TEST(WaveState, TheChoiceComesAfterTheFirstKillAndThenEveryConfiguredKills) {
  combat_test::TempAssets assets;
  assets.Set("UpgradeConfig", R"({"additionalEnemyDeadBonusMultiplier": 0.01, "additionalFireRate": 0.02, "bonusEveryKills": 3})");
  GameSceneFixture game(combat_test::WithAssets(assets));
  game.Step();
  std::vector<int> offeredAt;  // kill numbers, from 1
  for (int kill = 1; kill <= 7; ++kill) {
    SCOPED_TRACE(kill);
    // Fatal, because the next line dereferences the live enemy. It also shows that the previous
    // pass, with or without a pick, brought a new one.
    ASSERT_EQ(LiveEnemies(game.Scene()).size(), 1u) << "one enemy at a time";
    combat_test::Kill(*LiveEnemy(game.Scene()));
    game.Step(2);
    if (game.BonusViewShown()) {
      offeredAt.push_back(kill);
      EXPECT_TRUE(LiveEnemies(game.Scene()).empty()) << "the next enemy waits for the pick";
      // The view can be up before its buttons take a click, so the wait comes first. It is
      // bounded, so buttons that never get ready fail here.
      ASSERT_TRUE(game.RunUntil([&] { return game.BonusButtonsReady(); }, 60 * 3));
      // The pick has to happen within this pass: the next enemy waits for it, and the next pass
      // starts by expecting one.
      ASSERT_TRUE(game.ClickBonus(BonusKind::Income));
    }
    EXPECT_EQ(game.Record().EnemyKilled, kill);
  }
  EXPECT_EQ(offeredAt, (std::vector<int>{1, 4, 7}));
  // Three picks of 0.01 each are added to the starting 1, giving 1.03.
  EXPECT_FLOAT_EQ(game.Record().IncomeMultiplier, 1.f + 3 * 0.01f);
}

// The drop that completes the workshop can land while the choice is already up (a drag that
// began before the kill): the free part goes from the offer at once and cannot be granted.
TEST(WaveState, AWorkshopCompletedUnderTheOpenChoiceTakesTheFreePartAway) {
  const auto& configs = testing_support::ShippedConfigs();
  Plugins::Code::User::PlayerData data;
  data.Money = 1000.f;
  data.CurrentDetailPrice = 10;
  data.IncomeMultiplier = data.FireRateMultiplier = 1.f;
  data.WeaponLevel = configs.weapons.back().Level();
  // Levels count from 0, so the last one is size - 1 and this is the one before it. With four
  // stages the car starts at 2, and a single upgrade to 3 completes the workshop, the weapon being
  // at its top already.
  data.CarLevel = static_cast<int>(configs.content.car.stages.size()) - 2;
  data.TapWasShown = data.DetailMergeTutorialWasShown = data.WeaponMergeTutorialWasShown = data.BoxTutorialWasShown = true;
  // Present but empty lists: the save states an empty board and an empty box instead of leaving
  // the values out.
  data.Details.emplace();
  data.DetailsInTrash.emplace();
  GameSceneFixture::Options options;
  options.storedRecord = PersistentStorage::ToJson(data);
  GameSceneFixture game(options);
  game.Step();
  combat_test::Kill(*LiveEnemy(game.Scene()));
  ASSERT_TRUE(game.RunUntil([&] { return game.BonusButtonsReady(); }, 60 * 3));
  auto* view = game.Probe().BonusView();
  // The starting point for the later check: one car level short, the part can still be picked.
  ASSERT_TRUE(view->getDetailButton->Interactable());

  auto* car = game.Scene().FindComponent<Up::CarUpgrade>();
  // Upgrading the car directly stands in for the drop, so the choice stays open while the level
  // changes.
  ASSERT_TRUE(car->Upgrade(data.CarLevel + 1));
  ASSERT_TRUE(game.Scene().Service<engine::InjectionContainer>().TryResolve<Up::WorkshopProgress>()->IsComplete());
  EXPECT_FALSE(view->getDetailButton->Interactable());
  EXPECT_TRUE(view->upgradeEnemyKillBonusButton->Interactable());
  EXPECT_FALSE(Wave(game).Offers(BonusKind::Detail));

  // Neither the rule nor a press that reaches the dimmed button grants a part.
  const auto board = game.Board();
  EXPECT_FALSE(Wave(game).Pick(BonusKind::Detail));
  // Raising the event by hand goes past the pointer route, so the refusal has to come from behind
  // the button.
  view->getDetailButton->OnClick.Raise();
  game.Step();
  EXPECT_EQ(game.Board(), board);
  EXPECT_TRUE(game.BonusViewShown()) << "the choice stays up for a bonus it offers";
  EXPECT_TRUE(LiveEnemies(game.Scene()).empty());
  ASSERT_TRUE(game.ClickBonus(BonusKind::FireRate));
  EXPECT_FALSE(game.BonusViewShown());
  EXPECT_EQ(LiveEnemies(game.Scene()).size(), 1u);
}

TEST(BonusKinds, EveryKindHasOneEntryANameAndAButton) {
  GameSceneFixture game;
  auto* view = game.Probe().BonusView();
  // Fatal, since the loop uses one index for both the buttons and the table.
  ASSERT_EQ(view->buttons.size(), Up::kBonusKinds.size());
  for (size_t i = 0; i < Up::kBonusKinds.size(); ++i) {
    const auto& entry = Up::kBonusKinds[i];
    SCOPED_TRACE(std::string(entry.name));
    EXPECT_EQ(view->buttons[i].kind, entry.kind) << "the buttons pop up in the table's order";
    EXPECT_EQ(Up::BonusKindNamed(entry.name), entry.kind);
    // Compares addresses: the lookup has to return the table's own element, and an equal copy
    // would fail.
    EXPECT_EQ(&Up::BonusKindOf(entry.kind), &entry);
    ASSERT_NE(view->ButtonOf(entry.kind), nullptr);
    EXPECT_EQ(view->ButtonOf(entry.kind)->Node().Name(), entry.node);
  }
  // Names match by exact case.
  EXPECT_EQ(Up::BonusKindNamed("Detail"), std::nullopt);
  EXPECT_EQ(Up::BonusKindWords(), "detail, income or firerate");
}

TEST(BonusKinds, TheButtonSaysTheStepExactly) {
  struct Case {
    double fraction;
    const char* shown;
  };
  // The last case is a float widened to double, which is not exactly 0.0025 but still has to read
  // 0.25%. The others show that digits are kept as needed and trailing zeros dropped.
  for (const Case& c : {Case{0.0025, "0.25%"}, Case{0.012, "1.2%"}, Case{0.01, "1%"}, Case{0.5, "50%"},
                        Case{0.00125, "0.125%"}, Case{0.0, "0%"}, Case{static_cast<double>(0.0025f), "0.25%"}})
    EXPECT_EQ(Up::ExactPercent(c.fraction), c.shown) << c.fraction;

  // The button of the running game reads the authored step.
  combat_test::TempAssets assets;
  assets.Set("UpgradeConfig", R"({"additionalEnemyDeadBonusMultiplier": 0.0025, "additionalFireRate": 0.012})");
  GameSceneFixture game(combat_test::WithAssets(assets));
  // Finds the label anew for each kind. The chain is unchecked, so each button asked for needs a
  // Subtitle child with a TextLabel.
  auto subtitle = [&](BonusKind kind) {
    return game.Probe().BonusView()->ButtonOf(kind)->Node().FindChild("Subtitle")->GetComponent<engine::TextLabel>()->Text();
  };
  EXPECT_EQ(subtitle(BonusKind::Income), "+0.25% money");
  EXPECT_EQ(subtitle(BonusKind::FireRate), "+1.2% fire rate");
}

}  // namespace
