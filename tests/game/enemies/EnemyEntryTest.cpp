// The game's own enemies on the real scene, as the player sees them come and go: in from the
// far end of the road and back there after death, growing out of the distance and shrinking
// into it, never between the camera and the workshop.
#include "engine/core/Scene.h"
#include "engine/view/SceneCamera.h"
#include "scenes/Layout.h"
#include "tests/game/CombatTestSupport.h"

#include <gtest/gtest.h>

namespace {

using testing_support::GameSceneFixture;
namespace layout = scenes::layout;

// Where the enemy is seen from: it must be the road's camera, and inside its picture.
void ExpectOnTheRoad(GameSceneFixture& game, const Plugins::Code::Enemies::Enemy& enemy, const char* when) {
  const engine::Vec3 p = enemy.Node().Position();
  EXPECT_FALSE(layout::kWorkshopBounds.Contains(p + engine::Vec3(0.f, 0.6f, 0.f))) << when;
  engine::SceneCamera* main = engine::SceneCamera::Main(game.Scene());
  ASSERT_EQ(engine::SceneCamera::Showing(game.Scene(), p), main) << when;
  const engine::Vec3 s = main->WorldToScreenPoint(p);
  EXPECT_GT(s.z, 0.f) << when << ": in front of the camera";
  EXPECT_TRUE(main->ViewportContains(engine::Vec2(s))) << when << ": inside the road view, " << s.x << "," << s.y;
}

}  // namespace

TEST(EnemyEntry, EnemiesDriveInFromTheFarEndAndBackThereGrowingAndShrinking) {
  GameSceneFixture game;
  game.Step();
  auto* enemy = combat_test::LiveEnemy(game.Scene());
  ASSERT_NE(enemy, nullptr);
  EXPECT_GT(enemy->Node().Position().z, layout::kEnemyMaxZ) << "made ahead, beyond its drift range";
  EXPECT_LT(enemy->Node().LocalScale().x, 0.2f) << "and small there";

  while (!enemy->IsOnRoad()) {
    ExpectOnTheRoad(game, *enemy, "arriving");
    game.Step();
  }
  EXPECT_FLOAT_EQ(enemy->Node().LocalScale().x, 1.f) << "full size on the road";

  engine::Handle<engine::SceneNode> node(&enemy->Node());
  combat_test::Kill(*enemy);
  float last = 1.f;
  while (node && !node->IsPendingDestroy()) {
    ExpectOnTheRoad(game, *enemy, "departing");
    last = node->LocalScale().x;
    game.Step();
  }
  EXPECT_LT(last, 0.2f) << "shrunk into the distance before it goes";
}
