// Detachable enemy parts on the real scene's first enemy (the sedan: 20 hit points, a rear
// bumper at 0.6, a door at 0.3 and a trunk lid at 0): each tears off once, at its threshold.
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/di/InjectionContainer.h"
#include "engine/physics/RigidBody.h"
#include "game/car/Player.h"
#include "game/enemies/FlyingPart.h"
#include "game/weapons/Weapon.h"
#include "tests/game/CombatTestSupport.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace {

using Plugins::Code::Enemies::Enemy;
using Plugins::Code::Enemies::FlyingPart;
using testing_support::GameSceneFixture;

std::map<std::string, FlyingPart*> PartsOf(Enemy& enemy) {
  std::map<std::string, FlyingPart*> out;
  for (auto* p : enemy.Node().GetComponentsInChildren<FlyingPart>(true)) out[p->Node().Name()] = p;
  return out;
}

// An enemy that is still arriving cannot be shot by the weapon, so the test deals damage.
Enemy* Sedan(GameSceneFixture& game) {
  game.Step(2);
  return combat_test::LiveEnemy(game.Scene());
}

TEST(FlyingPart, EachPartFallsAtItsThresholdOnceAndTheKillTakesTheRest) {
  GameSceneFixture game;
  Enemy* enemy = Sedan(game);
  ASSERT_NE(enemy, nullptr);
  auto parts = PartsOf(*enemy);
  ASSERT_EQ(parts.size(), 3u);
  FlyingPart* bumper = parts.at("RearBumper");
  FlyingPart* door = parts.at("LeftDoor");
  FlyingPart* lid = parts.at("TrunkLid");
  auto* bumperEffect = bumper->psHolder->Child(bumper->Node().SiblingIndex()).GetComponent<engine::ParticleEffect>();

  // In shares of the shipped hit points: the part thresholds (0.6 and 0.3) are what is tested.
  const float full = enemy->StartHp();
  enemy->TakeDamage(0.35f * full);  // 0.65 left: above every threshold
  EXPECT_FALSE(bumper->IsFallOff());
  enemy->TakeDamage(0.06f * full);  // 0.59: past the bumper's own threshold
  EXPECT_TRUE(bumper->IsFallOff());
  EXPECT_EQ(bumper->Node().Parent(), nullptr);  // torn loose, keeping its place in the world
  EXPECT_NE(bumper->Node().GetComponent<engine::RigidBody>(), nullptr);
  EXPECT_EQ(bumperEffect->PlayCount(), 1);
  EXPECT_FALSE(door->IsFallOff());

  enemy->TakeDamage(0.04f * full);  // later hits leave the fallen part alone
  EXPECT_EQ(bumperEffect->PlayCount(), 1);
  EXPECT_EQ(bumper->Node().GetComponents<engine::RigidBody>().size(), 1u);

  enemy->TakeDamage(0.26f * full);  // 0.29
  EXPECT_TRUE(door->IsFallOff());
  EXPECT_FALSE(lid->IsFallOff());  // a 0 threshold waits for the kill

  enemy->TakeDamage(2.f * full);
  EXPECT_TRUE(lid->IsFallOff());
}

TEST(FlyingPart, AFallenPartIsRemovedAfterFiveSecondsOfPhysicsEvenWithItsEnemyAlive) {
  GameSceneFixture game;
  Enemy* enemy = Sedan(game);
  ASSERT_NE(enemy, nullptr);
  // The weapon stands down, so the enemy lives however soon it would have arrived.
  game.Probe().Player()->CurrentWeapon()->Node().SetActive(false);
  engine::Handle<FlyingPart> bumper(PartsOf(*enemy).at("RearBumper"));
  enemy->TakeDamage(0.45f * enemy->StartHp());  // past the bumper's threshold (0.6), not the kill
  ASSERT_TRUE(bumper->IsFallOff());
  const engine::Vec3 start = bumper->Node().Position();
  game.RunSeconds(1.f);
  EXPECT_GT(glm::length(bumper->Node().Position() - start), 0.5f);  // it flew
  game.RunSeconds(3.9f);
  EXPECT_FALSE(bumper.IsDestroyed());
  game.RunSeconds(0.2f);
  EXPECT_TRUE(bumper.IsDestroyed());
  EXPECT_TRUE(enemy->IsAlive);
}

TEST(FlyingPart, APartWithoutAnEnemyAboveItSaysSoAndStaysPut) {
  engine::LogCapture log;
  GameSceneFixture game;
  game.Step();
  auto& container = game.Scene().Service<engine::InjectionContainer>();
  engine::ObjectTemplate loose("LoosePart", [](engine::SceneNode& root) {
    engine::SceneNode& holder = root.CreateChild("Effects");
    holder.CreateChild("Effect").AddComponent<engine::ParticleEffect>();
    engine::SceneNode& part = root.CreateChild("Part");
    part.SetSiblingIndex(0);
    part.AddComponent<FlyingPart>().psHolder = &holder;
  });
  engine::SceneNode& node = container.InstantiateNode(loose, nullptr);
  game.RunSeconds(0.5f);
  EXPECT_EQ(log.Count(engine::LogLevel::Error, "Enemy was not found!"), 1);
  auto* part = node.GetComponentInChildren<FlyingPart>();
  ASSERT_NE(part, nullptr);
  EXPECT_FALSE(part->IsFallOff());
  EXPECT_EQ(part->Node().Parent(), &node);
}

}  // namespace
