// Start-up of the game scene: the composition root's registrations, the injection of
// templates before their creation step, the debug time keys, and authoring faults.
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/TypeName.h"
#include "engine/di/InjectionContainer.h"
#include "engine/platform/Keyboard.h"
#include "game/MyGameInstaller.h"
#include "game/car/Player.h"
#include "game/enemies/EnemySpawner.h"
#include "game/merge/DetailBox.h"
#include "game/merge/DetailGrid.h"
#include "game/player/InputCatcher.h"
#include "game/player/PlayerDataHolder.h"
#include "game/road/Road.h"
#include "game/ui/BonusView.h"
#include "game/ui/DetailBoxView.h"
#include "game/ui/FlyMoneyViewManager.h"
#include "game/ui/MoneyView.h"
#include "game/upgrades/WeaponUpgrade.h"
#include "game/weapons/BulletsHolder.h"
#include "game/weapons/Weapon.h"
#include "game/weapons/WeaponConfig.h"
#include "scenes/GameConfigsService.h"
#include "tests/game/CombatTestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using testing_support::GameSceneFixture;

// The container serves, for each of the nineteen types, the one object of the scene: the
// component the builders made, the record the scene loaded.
template <class T>
void ExpectServesTheScenesOne(engine::Scene& scene, engine::InjectionContainer& c) {
  // Twelve calls share this body, so the type's name is added to a failure message.
  SCOPED_TRACE(engine::TypeName<T>());
  // The comparison below means something only when the scene holds a single object of the type. A
  // failed ASSERT leaves just this helper, and the caller goes on with the next type.
  ASSERT_EQ(scene.FindComponents<T>().size(), 1u);
  // Addresses are compared, not values: a container that served an equal copy would fail.
  EXPECT_EQ(&c.Resolve<T>(), scene.FindComponent<T>());
}

// `loaded` has to be a reference into the service's own configuration, because a copy made on the
// way would have another address.
template <class T>
void ExpectServesTheRecord(engine::InjectionContainer& c, const T& loaded) {
  SCOPED_TRACE(engine::TypeName<T>());
  EXPECT_EQ(&c.Resolve<T>(), &loaded);
}

// Twelve components and seven records make up the nineteen. No frame is stepped, so the bindings
// have to exist as soon as the fixture has built the scene.
TEST(Startup, TheNineteenObjectsAreRegisteredByTheirExactTypes) {
  namespace C = Plugins::Code;
  GameSceneFixture game;
  engine::Scene& scene = game.Scene();
  auto& c = scene.Service<engine::InjectionContainer>();
  ExpectServesTheScenesOne<C::User::PlayerDataHolder>(scene, c);
  ExpectServesTheScenesOne<C::User::Player>(scene, c);
  ExpectServesTheScenesOne<C::Levels::Road>(scene, c);
  ExpectServesTheScenesOne<C::Enemies::EnemySpawner>(scene, c);
  ExpectServesTheScenesOne<C::User::InputCatcher>(scene, c);
  ExpectServesTheScenesOne<C::Merge::DetailGrid>(scene, c);
  ExpectServesTheScenesOne<C::UI::MoneyView>(scene, c);
  ExpectServesTheScenesOne<C::UI::FlyMoneyViewManager>(scene, c);
  ExpectServesTheScenesOne<C::User::Weapons::BulletsHolder>(scene, c);
  ExpectServesTheScenesOne<C::UI::BonusView>(scene, c);
  ExpectServesTheScenesOne<C::Merge::DetailBox>(scene, c);
  ExpectServesTheScenesOne<C::UI::DetailBoxView>(scene, c);
  const scenes::GameConfigs& loaded = scene.Service<scenes::GameConfigsService>().Configs();
  ExpectServesTheRecord(c, loaded.playerActions);
  ExpectServesTheRecord(c, loaded.playerData);
  ExpectServesTheRecord(c, loaded.road);
  ExpectServesTheRecord(c, loaded.enemyAction);
  ExpectServesTheRecord(c, loaded.inputCatcher);
  ExpectServesTheRecord(c, loaded.merge);
  ExpectServesTheRecord(c, loaded.upgrade);
  // Bases and interfaces are not served: only what the composition root lists.
  EXPECT_FALSE(c.IsBound<Plugins::Code::User::Upgrades::WeaponUpgrade>());
  EXPECT_FALSE(c.IsBound<engine::Component>());
}

TEST(Startup, EnemiesArriveInjectedAndTheSceneRunsItsStartStepsInOrder) {
  GameSceneFixture game;
  // The spawner acts in its start step, so before this frame there would be no enemy to find.
  game.Step();
  // The spawner's start step made the first enemy; it was injected before its creation step
  // (its Init already moved it with the injected configuration).
  auto* enemy = combat_test::LiveEnemy(game.Scene());
  ASSERT_NE(enemy, nullptr);
  EXPECT_FALSE(enemy->IsOnRoad());
  // Half a second at 60 frames a second, enough for the enemy to pass z = -22 on its way in.
  game.Step(30);
  EXPECT_GT(enemy->Node().Position().z, -22.f);
}

TEST(Startup, AnEmptyFieldOfTheCompositionRootStopsStartUpNamingIt) {
  engine::Scene scene;
  // Adding the installer with its fields unset raises nothing here; the fault has to surface in
  // StartScene.
  auto& installer = scene.CreateNode("Installer").AddComponent<Plugins::Code::MyGameInstaller>();
  (void)installer;
  try {
    engine::StartScene(scene);
    // Reached only when StartScene returns normally, which would mean that the empty field was
    // accepted.
    FAIL() << "start-up went on with nothing registered";
  } catch (const engine::InjectionError& e) {
    EXPECT_NE(std::string(e.what()).find("'playerDataHolder'"), std::string::npos) << e.what();
  }
}

TEST(Startup, TimeKeysSetTheScaleAndTheLastKeyOfAFrameWins) {
  GameSceneFixture game;
  game.PressKey(engine::Key::W);
  game.Step();
  EXPECT_EQ(game.Scene().Time().TimeScale(), 2.f);
  // All four keys go down within one frame. The scale ends at R's 10, not at the 1 of Q or the 2
  // of W.
  for (engine::Key k : {engine::Key::Q, engine::Key::W, engine::Key::E, engine::Key::R}) game.PressKey(k);
  game.Step();
  EXPECT_EQ(game.Scene().Time().TimeScale(), 10.f);
  // Q alone brings the scale back to 1, which also shows that the R of the frame before no longer
  // counts.
  game.PressKey(engine::Key::Q);
  game.Step();
  EXPECT_EQ(game.Scene().Time().TimeScale(), 1.f);
}

TEST(Startup, AWeaponWithoutAnAnimatorAboveItIsReportedAndStillFires) {
  engine::LogCapture log;
  GameSceneFixture game;
  auto& container = game.Scene().Service<engine::InjectionContainer>();
  auto* upgrade = game.Probe().WeaponUpgrade();
  // The authored level-0 weapon stands aside for a bare one mounted straight on the roof.
  static const Plugins::Code::User::Weapons::WeaponConfig kElsewhere(
      Plugins::Code::User::Weapons::WeaponConfig::Values{.level = 99});
  const Plugins::Code::User::Weapons::WeaponConfig* levelZero = nullptr;
  engine::ObjectTemplate bullet;
  // The config and the bullet template are read before the config pointer is replaced, as the bare
  // gun needs both. Afterwards this weapon reports level 99, which leaves level 0 to the bare one.
  // The replacement is static because the weapons keep a pointer to it and the scene, declared
  // earlier, is destroyed later than a plain local.
  for (auto* w : game.Scene().FindComponents<Plugins::Code::User::Weapons::Weapon>())
    if (w->Level() == 0) {
      levelZero = w->weaponConfig;
      bullet = w->bulletPrefab;
      w->weaponConfig = &kElsewhere;
    }
  ASSERT_NE(levelZero, nullptr);
  engine::ObjectTemplate bare("BareGun", [levelZero, bullet](engine::SceneNode& root) {
    auto& weapon = root.AddComponent<Plugins::Code::User::Weapons::Weapon>();
    weapon.weaponConfig = levelZero;
    weapon.bulletPrefab = bullet;
  });
  // Created through the container, so that it is injected like the scene's own objects, and before
  // the first frame, so the swap is complete when the start steps run.
  container.InstantiateNode(bare, &upgrade->Node());
  // Checked before any frame is stepped: the report has to come from the creation itself, and
  // exactly once.
  EXPECT_EQ(log.Count(engine::LogLevel::Error, "'BareGun' has no Animator"), 1);
  // A recorded kill within 15 seconds shows that the gun fires without an animator.
  ASSERT_TRUE(game.RunUntil([&] { return game.Record().EnemyKilled == 1; }, 60 * 15));
  // Confirms that the bare gun is the weapon in use, so the kill is not the work of an authored
  // one.
  EXPECT_EQ(game.Probe().Player()->CurrentWeapon()->Node().Name(), "BareGun");
}

}  // namespace
