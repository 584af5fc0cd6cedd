// Every detail level has a use: each one above the lowest (which only merges) raises the
// weapon and the car from the level below it, through the player's own drops, and shows
// that level's weapon and car stage.
#include "engine/core/Scene.h"
#include "game/car/Player.h"
#include "game/storage/PlayerData.h"
#include "game/upgrades/CarUpgrade.h"
#include "game/upgrades/WeaponUpgrade.h"
#include "game/weapons/Weapon.h"
#include "persistent_storage/JsonCodec.h"
#include "scenes/GameConfigs.h"
#include "tests/support/GameSceneFixture.h"
#include "tests/support/ShippedConfigs.h"

#include <gtest/gtest.h>

namespace {

using Plugins::Code::User::PlayerData;
using scenes::DragTarget;
using testing_support::GameSceneFixture;

// Builds a start from a saved record with the given weapon and car levels and two details of one
// level. Cells (0, 0, 0) and (0, 0, 1) are the ones the test later drags as {0, 0} and {0, 1}: the
// second drag number is z.
GameSceneFixture::Options Saved(int weapon, int car, int detailLevel) {
  PlayerData data;
  data.CurrentDetailPrice = 10;
  data.IncomeMultiplier = data.FireRateMultiplier = 1.f;
  data.WeaponLevel = weapon;
  data.CarLevel = car;
  data.TapWasShown = data.DetailMergeTutorialWasShown = data.WeaponMergeTutorialWasShown = data.BoxTutorialWasShown = true;
  // The list is optional in the record, so it must be created before anything is pushed into it.
  data.Details.emplace();
  data.Details->push_back({engine::Vec3i(0, 0, 0), detailLevel});
  data.Details->push_back({engine::Vec3i(0, 0, 1), detailLevel});
  GameSceneFixture::Options o;
  o.storedRecord = PersistentStorage::ToJson(data);
  return o;
}

TEST(EveryDetailLevel, RaisesTheWeaponAndTheCarFromTheLevelBelow) {
  const scenes::GameConfigs& configs = testing_support::ShippedConfigs();
  const int levels = static_cast<int>(configs.content.details.levels.size());
  ASSERT_GE(levels, 2);
  // Starts at 1 because the save uses level - 1; with three levels the passes run from saves at 0
  // and 1. Each pass builds its own scene, so no upgrade carries over.
  for (int level = 1; level < levels; ++level) {
    GameSceneFixture game(Saved(level - 1, level - 1, level));
    game.Step();
    ASSERT_TRUE(game.Drag({0, 0}, DragTarget::Weapon())) << level;
    EXPECT_EQ(game.Record().WeaponLevel, level) << "the weapon takes a detail of level " << level;
    auto* weapon = game.Probe().Player()->CurrentWeapon();
    ASSERT_NE(weapon, nullptr) << "no weapon shows level " << level;
    EXPECT_EQ(weapon->Level(), level);

    // The first detail went to the weapon, so the car needs the second one; afterwards both cells
    // must be empty.
    ASSERT_TRUE(game.Drag({0, 1}, DragTarget::Car())) << level;
    EXPECT_EQ(game.Record().CarLevel, level) << "the car takes a detail of level " << level;
    EXPECT_EQ(game.Probe().CarUpgrade()->CurrentLevel(), level);
    EXPECT_FALSE(game.LevelAt(0, 0).has_value());
    EXPECT_FALSE(game.LevelAt(0, 1).has_value());
  }
}

}  // namespace
