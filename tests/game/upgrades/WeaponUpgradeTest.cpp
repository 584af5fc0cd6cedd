// The weapon upgrade on the real scene (one weapon per configured level on the roof): the
// saved level's weapon is the one shown and firing, higher levels are taken at once, the rest
// refused, and the level survives a restart.
#include "engine/core/Scene.h"
#include "engine/ui/TextLabel.h"
#include "game/car/Player.h"
#include "game/player/PlayerDataHolder.h"
#include "game/storage/PlayerData.h"
#include "game/upgrades/WeaponUpgrade.h"
#include "game/weapons/Weapon.h"
#include "scenes/GameConfigs.h"
#include "tests/game/CombatTestSupport.h"

#include "engine/core/Log.h"
#include "tests/support/ShippedConfigs.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Plugins::Code::User::Upgrades::WeaponUpgrade;
using Plugins::Code::User::Weapons::Weapon;
using testing_support::GameSceneFixture;

std::string RecordWithWeaponLevel(int level) {
  return R"({"WeaponLevel":)" + std::to_string(level) +
         R"(,"CarLevel":0,"Money":0.0,"CurrentDetailPrice":10,"IncomeMultiplier":1.0,"FireRateMultiplier":1.0,)"
         R"("EnemyKilled":0,"LastEnemyOrder":0,"Details":[],"DetailsInTrash":[],"TapWasShown":true,)"
         R"("DetailMergeTutorialWasShown":true,"WeaponMergeTutorialWasShown":true,"BoxTutorialWasShown":true})";
}

GameSceneFixture::Options Saved(int level) {
  GameSceneFixture::Options o;
  o.storedRecord = RecordWithWeaponLevel(level);
  return o;
}

std::vector<int> ShownLevels(engine::Scene& scene) {
  std::vector<int> out;
  for (Weapon* w : scene.FindComponents<Weapon>())
    if (w->Node().ActiveSelf()) out.push_back(w->Level());
  return out;
}

// The weapon levels of the game's configuration, 0 up to the highest.
const std::vector<Plugins::Code::User::Weapons::WeaponConfig>& Levels() {
  return testing_support::ShippedConfigs().weapons;
}
int Highest() { return Levels().back().Level(); }

std::string Label(WeaponUpgrade& upgrade) { return upgrade.levelText ? upgrade.levelText->Text() : "<no label>"; }

TEST(WeaponUpgrade, ShowsOnlyTheSavedLevelsWeapon) {
  GameSceneFixture game;
  game.Step();
  WeaponUpgrade& upgrade = *game.Probe().WeaponUpgrade();
  EXPECT_EQ(game.Scene().FindComponents<Weapon>().size(), Levels().size());
  EXPECT_EQ(ShownLevels(game.Scene()), std::vector<int>{0});
  EXPECT_EQ(upgrade.CurrentLevel(), 0);
  EXPECT_EQ(Label(upgrade), "Lv.1");
  ASSERT_NE(game.Probe().Player()->CurrentWeapon(), nullptr);
  EXPECT_EQ(game.Probe().Player()->CurrentWeapon()->Level(), 0);
}

TEST(WeaponUpgrade, TakesOnlyHigherLevelsItHasAndSavesThem) {
  GameSceneFixture game;
  game.Step();
  WeaponUpgrade& upgrade = *game.Probe().WeaponUpgrade();
  EXPECT_FALSE(upgrade.Upgrade(0));
  EXPECT_TRUE(upgrade.Upgrade(1));
  EXPECT_EQ(ShownLevels(game.Scene()), std::vector<int>{1});
  EXPECT_EQ(Label(upgrade), "Lv.2");
  EXPECT_NE(game.StoredRecordText().find("\"WeaponLevel\":1"), std::string::npos);
  EXPECT_FALSE(upgrade.Upgrade(1));
  EXPECT_TRUE(upgrade.Upgrade(3));  // levels may be skipped
  EXPECT_EQ(ShownLevels(game.Scene()), std::vector<int>{3});
  EXPECT_FALSE(upgrade.Upgrade(Highest() + 1));  // above the highest weapon
  EXPECT_EQ(upgrade.CurrentLevel(), 3);
  EXPECT_TRUE(upgrade.Upgrade(Highest()));
  EXPECT_EQ(game.Probe().Player()->CurrentWeapon()->Level(), Highest());
}

// The car answers the enemies for the weapon its upgrade shows: a kill pays the income
// multiplier times the enemy's kill bonus times the money per hit of the weapon shown at death.
TEST(WeaponUpgrade, AKillPaysByTheMoneyPerHitOfTheWeaponShownAtDeath) {
  GameSceneFixture game;
  game.Step();
  WeaponUpgrade& upgrade = *game.Probe().WeaponUpgrade();
  auto& player = *game.Probe().Player();
  ASSERT_TRUE(game.RunUntil([&] { return combat_test::LiveEnemy(game.Scene()) && combat_test::LiveEnemy(game.Scene())->IsOnRoad(); }, 600));
  ASSERT_TRUE(upgrade.Upgrade(2));
  const float perHit = player.CurrentWeapon()->MoneyPerHit();
  EXPECT_FLOAT_EQ(player.CurrentMoneyPerHit(), perHit);
  EXPECT_NE(perHit, game.Scene().FindComponents<Weapon>().front()->MoneyPerHit());  // not what the first weapon pays

  auto* enemy = combat_test::LiveEnemy(game.Scene());
  float earned = 0.f;
  game.Holder().OnMoneyEarned.Add([&](float amount) { earned += amount; });
  enemy->TakeDamage(enemy->hp + 1.f);
  EXPECT_FLOAT_EQ(earned, game.Record().IncomeMultiplier * static_cast<float>(enemy->deathMoneyBonus) * perHit);
}

TEST(WeaponUpgrade, AnAcceptedUpgradeShakesTheWeaponsScaleAndLeavesItAsItWas) {
  GameSceneFixture game;
  game.Step();
  Weapon* next = nullptr;
  for (Weapon* w : game.Scene().FindComponents<Weapon>())
    if (w->Level() == 1) next = w;
  ASSERT_NE(next, nullptr);
  const engine::Vec3 scale = next->Node().LocalScale();
  ASSERT_TRUE(game.Probe().WeaponUpgrade()->Upgrade(1));
  bool moved = false;
  for (int i = 0; i < 12; ++i) {  // the authored shake lasts 0.35 s
    game.Step();
    moved = moved || glm::length(next->Node().LocalScale() - scale) > 1e-3f;
  }
  EXPECT_TRUE(moved);
  game.RunSeconds(0.4f);
  EXPECT_LT(glm::length(next->Node().LocalScale() - scale), 1e-5f);
}

TEST(WeaponUpgrade, TheUpgradedWeaponComesBackAfterARestart) {
  GameSceneFixture game;
  game.Step();
  ASSERT_TRUE(game.Probe().WeaponUpgrade()->Upgrade(2));
  game.Restart();
  game.Step();
  EXPECT_EQ(ShownLevels(game.Scene()), std::vector<int>{2});
  EXPECT_EQ(Label(*game.Probe().WeaponUpgrade()), "Lv.3");
}

// A saved level with no weapon of its own would show none and nothing would ever fire: it
// is repaired to the highest level below it that has a weapon.
TEST(WeaponUpgrade, ASavedLevelWithoutAWeaponIsRepairedToTheNearestWeapon) {
  const int saved = Highest() + 3;
  engine::LogCapture log;
  GameSceneFixture game(Saved(saved));
  game.Step();
  WeaponUpgrade& upgrade = *game.Probe().WeaponUpgrade();
  EXPECT_EQ(ShownLevels(game.Scene()), std::vector<int>{Highest()});
  EXPECT_NE(upgrade.CurrentWeapon(), nullptr);
  EXPECT_EQ(Label(upgrade), "Lv." + std::to_string(Highest() + 1));
  EXPECT_EQ(log.Count(engine::LogLevel::Error, "repaired to " + std::to_string(Highest())), 1);
  game.Step();
  EXPECT_EQ(game.Record().WeaponLevel, Highest());
}

}  // namespace
