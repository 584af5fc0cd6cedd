// At every stage of the game (each enemy tier, the first and the last car, the first and the
// last weapon) and at both ends of its overtake range, the enemy's body and its hit-point bar
// lie wholly inside the road's view on every screen shape: the enemy never drives in too large
// or cut off at an edge, and the bar never leaves the view. The weapon on the roof reaches
// into neither the bar nor most of the enemy.
#include "engine/core/Scene.h"
#include "engine/physics/Collider.h"
#include "engine/ui/UIRect.h"
#include "engine/view/SceneCamera.h"
#include "game/enemies/Enemy.h"
#include "game/player/InputCatcher.h"
#include "game/road/Road.h"
#include "game/storage/PlayerData.h"
#include "engine/view/MeshRenderer.h"
#include "game/ui/Callouts.h"
#include "game/upgrades/WeaponUpgrade.h"
#include "game/weapons/Weapon.h"
#include "persistent_storage/JsonCodec.h"
#include "tests/support/GameSceneFixture.h"
#include "tests/support/ShippedConfigs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

using testing_support::GameSceneFixture;

GameSceneFixture::Options Stage(int kills, int weapon, int car) {
  Plugins::Code::User::PlayerData data;
  data.CurrentDetailPrice = 10;
  data.IncomeMultiplier = data.FireRateMultiplier = 1.f;
  data.TapWasShown = data.DetailMergeTutorialWasShown = data.WeaponMergeTutorialWasShown = data.BoxTutorialWasShown = true;
  data.EnemyKilled = kills;
  data.WeaponLevel = weapon;
  data.CarLevel = car;
  data.Details.emplace();
  data.DetailsInTrash.emplace();
  GameSceneFixture::Options o;
  o.storedRecord = PersistentStorage::ToJson(data);
  return o;
}

float Overlap(const engine::ScreenRect& a, const engine::ScreenRect& b) {
  const float w = std::min(a.max.x, b.max.x) - std::max(a.min.x, b.min.x);
  const float h = std::min(a.max.y, b.max.y) - std::max(a.min.y, b.min.y);
  return w > 0.f && h > 0.f ? w * h : 0.f;
}

// The screen box of every shape of the weapon on the car's roof.
engine::ScreenRect WeaponBox(engine::Scene& scene, const engine::SceneCamera& camera) {
  engine::ScreenRect box{engine::Vec2(1e30f), engine::Vec2(-1e30f)};
  auto* upgrade = scene.FindComponent<Plugins::Code::User::Upgrades::WeaponUpgrade>();
  Plugins::Code::User::Weapons::Weapon* weapon = upgrade ? upgrade->CurrentWeapon() : nullptr;
  if (!weapon) return box;
  for (auto* mesh : weapon->Node().GetComponentsInChildren<engine::MeshRenderer>(false))
    for (int corner = 0; corner < 8; ++corner) {
      const engine::Vec3 local((corner & 1) ? 0.5f : -0.5f, (corner & 2) ? 0.5f : -0.5f, (corner & 4) ? 0.5f : -0.5f);
      const engine::Vec3 p = camera.WorldToScreenPoint(mesh->Node().TransformPoint(local));
      box.min = glm::min(box.min, engine::Vec2(p));
      box.max = glm::max(box.max, engine::Vec2(p));
    }
  return box;
}

bool Inside(const engine::ScreenRect& r, const engine::ScreenRect& view) {
  return r.min.x >= view.min.x - 0.5f && r.min.y >= view.min.y - 0.5f && r.max.x <= view.max.x + 0.5f &&
         r.max.y <= view.max.y + 0.5f;
}

}  // namespace

TEST(EnemyInSight, TheEnemyAndItsBarStayInTheRoadViewAtEveryStage) {
  const scenes::GameConfigs& configs = testing_support::ShippedConfigs();
  const int lastWeapon = static_cast<int>(configs.content.weapons.models.size()) - 1;
  const int lastCar = static_cast<int>(configs.content.car.stages.size()) - 1;
  const float nearest = configs.enemyAction.MINOverTakeRange(), farthest = configs.enemyAction.MAXOverTakeRange();
  for (const auto& tier : configs.content.enemies.tiers) {
    for (const auto& [weapon, car] : {std::pair{0, 0}, std::pair{lastWeapon, lastCar}}) {
      GameSceneFixture game(Stage(tier.fromKills, weapon, car));
      for (const engine::Vec2 screen : {engine::Vec2(540.f, 960.f), engine::Vec2(390.f, 844.f), engine::Vec2(960.f, 540.f)}) {
        SCOPED_TRACE(tier.name + ", weapon " + std::to_string(weapon) + ", car " + std::to_string(car) + " at " +
                     std::to_string(int(screen.x)) + "x" + std::to_string(int(screen.y)));
        game.Scene().SetScreenSize(screen);
        ASSERT_TRUE(game.RunUntil([&] { return game.Probe().EnemyOnRoad().has_value(); }, 60 * 10));
        auto* road = game.Probe().Road();
        Plugins::Code::Enemies::Enemy* enemy = road->Enemies()->front().Get();
        ASSERT_NE(enemy, nullptr);
        const engine::ScreenRect view =
            game.Scene().FindComponent<Plugins::Code::User::InputCatcher>()->Node().GetComponent<engine::UIRect>()->GetScreenRect();
        for (const float z : {nearest, farthest}) {
          SCOPED_TRACE("z " + std::to_string(z));
          engine::Vec3 at = enemy->Node().Position();
          at.z = z;
          enemy->Node().SetPosition(at);
          game.Step();
          enemy->Node().SetPosition(at);  // held there against its drift for the look
          const auto* box = enemy->Node().GetComponent<engine::BoxCollider>();
          ASSERT_NE(box, nullptr);
          const engine::SceneCamera* camera = engine::SceneCamera::Showing(game.Scene(), at);
          ASSERT_NE(camera, nullptr);
          engine::ScreenRect body{engine::Vec2(1e30f), engine::Vec2(-1e30f)};
          for (int corner = 0; corner < 8; ++corner) {
            const engine::Vec3 sign((corner & 1) ? 1.f : -1.f, (corner & 2) ? 1.f : -1.f, (corner & 4) ? 1.f : -1.f);
            const engine::Vec3 p = camera->WorldToScreenPoint(enemy->Node().TransformPoint(box->center + sign * box->size * 0.5f));
            body.min = glm::min(body.min, engine::Vec2(p));
            body.max = glm::max(body.max, engine::Vec2(p));
          }
          EXPECT_TRUE(Inside(body, view)) << "body " << body.min.x << "," << body.min.y << " .. " << body.max.x << ","
                                          << body.max.y << " in " << view.max.x << "," << view.max.y;
          const auto bars = game.Scene().FindComponent<Plugins::Code::UI::Callouts>()->KeptClear();
          ASSERT_FALSE(bars.empty());
          EXPECT_TRUE(Inside(bars.front(), view)) << "the bar";
          // The weapon on the roof covers neither the bar nor most of the enemy.
          const engine::ScreenRect weaponBox = WeaponBox(game.Scene(), *camera);
          ASSERT_LT(weaponBox.min.x, weaponBox.max.x) << "the weapon is drawn";
          EXPECT_EQ(Overlap(weaponBox, bars.front()), 0.f) << "the weapon reaches into the bar";
          const float area = (body.max.x - body.min.x) * (body.max.y - body.min.y);
          EXPECT_LT(Overlap(weaponBox, body), 0.5f * area) << "the weapon hides the enemy";
        }
      }
    }
  }
}
