// Detachable enemy parts on the real scene's first enemy (the sedan: 20 hit points, a rear
// bumper at 0.6, a door at 0.3 and a trunk lid at 0): each tears off once, at its threshold,
// and only then becomes a body of its own.
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/di/InjectionContainer.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "game/base/PhysicsLayers.h"
#include "game/car/Player.h"
#include "game/enemies/FlyingPart.h"
#include "game/weapons/Weapon.h"
#include "tests/game/CombatTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <optional>
#include <string>
#include <vector>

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

// The layers of the nodes its node's colliders began to meet, in order.
struct Meetings : engine::Component {
  std::vector<int> layers;
  void OnCollisionBegin(engine::SceneNode& other) override { layers.push_back(other.Layer()); }
};

std::optional<engine::RaycastHit> Down(engine::Scene& scene, engine::Vec3 above, int layer) {
  const engine::Ray ray{above + engine::Vec3(0.f, 5.f, 0.f), engine::Vec3(0.f, -1.f, 0.f)};
  return scene.Service<engine::PhysicsWorld>().Raycast(ray, 20.f, engine::PhysicsLayerMask::Of({layer}));
}

TEST(FlyingPart, AMountedPartHasNoColliderUntilItTearsOffThenFallsOntoTheRoadAndNeverThroughIt) {
  namespace Layers = Plugins::Code::PhysicsLayers;
  GameSceneFixture game;
  Enemy* enemy = Sedan(game);
  ASSERT_NE(enemy, nullptr);
  game.Probe().Player()->CurrentWeapon()->Node().SetActive(false);
  // Full grown, as the weapon finds it: a part torn off a far, tiny enemy would be a speck.
  for (int frame = 0; frame < 20 * 60; ++frame) {
    const engine::Vec3 scale = enemy->Node().LossyScale();
    game.Step();
    if (enemy->Node().LossyScale() == scale && frame > 2) break;
  }
  ASSERT_GT(enemy->Node().LossyScale().x, 0.5f);
  auto parts = PartsOf(*enemy);
  for (const auto& [name, part] : parts) EXPECT_EQ(part->Node().GetComponent<engine::Collider>(), nullptr) << name;
  engine::Handle<FlyingPart> bumper(parts.at("RearBumper"));
  EXPECT_FALSE(Down(game.Scene(), bumper->Node().Position(), Layers::Part));  // rays pass a mounted part
  const size_t collidersMounted = game.Scene().Service<engine::PhysicsWorld>().ColliderCount();

  enemy->TakeDamage(0.45f * enemy->StartHp());  // past the bumper's threshold (0.6), not the kill
  ASSERT_TRUE(bumper->IsFallOff());
  engine::SceneNode& node = bumper->Node();
  // The box parts used to ride with: the unit box, scaled with the part, on the part layer.
  const auto* box = node.GetComponent<engine::BoxCollider>();
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->size, engine::Vec3(1.f));
  EXPECT_EQ(box->center, engine::Vec3(0.f));
  EXPECT_EQ(node.Layer(), Layers::Part);
  EXPECT_EQ(game.Scene().Service<engine::PhysicsWorld>().ColliderCount(), collidersMounted + 1);
  EXPECT_TRUE(node.GetComponent<engine::RigidBody>()->IsSimulated());
  const auto hit = Down(game.Scene(), node.Position(), Layers::Part);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->node, &node);

  // Frame by frame for its 5 s (until it is removed): it falls under gravity onto the road,
  // and while the road is under it, it never sinks through.
  auto& heard = node.AddComponent<Meetings>();
  const float startY = node.Position().y;
  int framesOverRoad = 0;
  float lowestOverRoad = 1e9f;
  std::optional<engine::Vec3> landedAt;
  bool fell = false;
  for (int frame = 0; frame < 6 * 60 && !bumper.IsDestroyed(); ++frame) {
    game.Step();
    if (bumper.IsDestroyed()) break;
    const engine::Vec3 at = node.Position();
    fell = fell || node.GetComponent<engine::RigidBody>()->Velocity().y < -1.f;
    const bool met = std::find(heard.layers.begin(), heard.layers.end(), Layers::Road) != heard.layers.end();
    if (met && !landedAt) landedAt = at;
    const auto road = Down(game.Scene(), at, Layers::Road);
    if (!road) continue;
    ++framesOverRoad;
    lowestOverRoad = std::min(lowestOverRoad, at.y - road->point.y);
  }
  EXPECT_TRUE(bumper.IsDestroyed());
  EXPECT_TRUE(fell);
  ASSERT_TRUE(landedAt) << "never met the road";
  EXPECT_LT(landedAt->y, startY);
  EXPECT_TRUE(Down(game.Scene(), *landedAt, Layers::Road));  // met from above, on the road
  EXPECT_GT(framesOverRoad, 30);
  EXPECT_GT(lowestOverRoad, 0.f);  // its centre stays above the surface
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
