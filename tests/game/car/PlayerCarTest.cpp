// The player's car on the real scene: the tapped effects, the stronger shake and the lift
// start once per change of the bonus; the wheels spin by a fixed angle per frame; the evade
// swerve ends where it started; the muzzle flash fades in and out; the hit-point bar faces
// the camera.
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/view/ParticleEffect.h"
#include "engine/view/SceneCamera.h"
#include "engine/view/SpriteRenderer.h"
#include "game/LookAtCamera.h"
#include "game/WheelsView.h"
#include "game/car/CarBodyMarker.h"
#include "game/car/Player.h"
#include "game/player/InputCatcher.h"
#include "game/weapons/MuzzleFlash.h"
#include "game/weapons/Weapon.h"
#include "tests/game/CombatTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

using combat_test::TempAssets;
using Plugins::Code::User::Player;
using testing_support::GameSceneFixture;

// One tap holds the bonus at 2 for a second, then it drains in a few frames.
TempAssets& OneTapHolds(TempAssets& assets) {
  return assets.Set("InputCatcherConfig",
                    R"({"bonusDropSpeed":0.5,"tapBonusIncrease":1.0,"maxBonus":3.0,"notTapTimeToEnemyOvertake":100.0,
                        "delayBetweenTapsToDropBonus":1.0})");
}

TEST(PlayerCar, TappingLiftsTheCarAndPlaysItsEffectsOnceThenItSettles) {
  engine::LogCapture quiet;
  TempAssets assets;
  GameSceneFixture game(combat_test::WithAssets(OneTapHolds(assets)));
  game.Step();
  Player& player = *game.Probe().Player();
  const engine::Vec3 rest = player.view->Position();
  ASSERT_FALSE(player.tappedParticlesSystems.empty());
  engine::ParticleEffect& smoke = *player.tappedParticlesSystems.front();
  EXPECT_FALSE(smoke.IsPlaying());

  ASSERT_TRUE(game.Tap());
  game.RunSeconds(0.5f);
  EXPECT_TRUE(player.IsTappedEffectsActive());
  EXPECT_TRUE(smoke.IsPlaying());
  EXPECT_EQ(smoke.PlayCount(), 1);  // many frames above 1, one start
  EXPECT_GT(player.view->Position().y, rest.y + 0.2f);

  game.RunSeconds(1.5f);  // drained to 1: stop, settle
  EXPECT_FALSE(player.IsTappedEffectsActive());
  EXPECT_FALSE(smoke.IsPlaying());
  EXPECT_NEAR(player.view->Position().y, rest.y, 1e-3f);
  EXPECT_EQ(smoke.PlayCount(), 1);
}

TEST(PlayerCar, WheelsTurnAFixedAnglePerFrameFasterWhileTapping) {
  engine::LogCapture quiet;
  TempAssets assets;
  GameSceneFixture game(combat_test::WithAssets(OneTapHolds(assets)));
  game.Step();
  auto* wheels = game.Scene().FindComponent<Plugins::Code::WheelsView>();
  ASSERT_NE(wheels, nullptr);
  ASSERT_EQ(wheels->Wheels().size(), 2u);  // the two axles
  engine::SceneNode& axle = *wheels->Wheels().front();
  auto turnOver = [&](int frames, float dt) {
    const engine::Quat before = axle.Rotation();
    for (int i = 0; i < frames; ++i) game.Scene().Frame(dt);
    return engine::AngleBetween(before, axle.Rotation());
  };
  // Authored 12 degrees per frame untapped, 21 tapped, whatever the frame's length.
  EXPECT_NEAR(turnOver(5, 1.f / 60.f), 60.f, 0.05f);
  EXPECT_NEAR(turnOver(5, 1.f / 20.f), 60.f, 0.05f);
  ASSERT_TRUE(game.Tap());
  EXPECT_NEAR(turnOver(4, 1.f / 60.f), 84.f, 0.05f);
}

TEST(PlayerCar, ADestroyedWheelIsSkippedAndTheOthersKeepTurning) {
  GameSceneFixture game;
  game.Step();
  auto* wheels = game.Scene().FindComponent<Plugins::Code::WheelsView>();
  engine::SceneNode& front = *wheels->Wheels().front();
  engine::SceneNode& rear = *wheels->Wheels().back();
  game.Scene().Destroy(front);
  game.Step();
  const engine::Quat before = rear.Rotation();
  game.Step(3);
  EXPECT_NEAR(engine::AngleBetween(before, rear.Rotation()), 36.f, 0.05f);
}

TEST(PlayerCar, EvadeSwervesAndEndsWhereItStarted) {
  GameSceneFixture game;
  game.Step();
  Player& player = *game.Probe().Player();
  const engine::Vec3 rest = player.view->Position();
  player.Evade();
  game.RunSeconds(0.15f);
  EXPECT_GT(glm::length(player.view->Position() - rest), 0.05f);
  player.Evade();  // a second call restarts from where the first one is
  game.RunSeconds(0.7f);
  EXPECT_NEAR(glm::length(player.view->Position() - rest), 0.f, 1e-3f);
  EXPECT_LT(engine::AngleBetween(player.view->Rotation(), engine::QuatIdentity()), 0.1f);
}

TEST(PlayerCar, MuzzleFlashStartsDarkAndFlashesOncePerShot) {
  GameSceneFixture game;
  game.Step();
  auto* weapon = game.Probe().Player()->CurrentWeapon();
  ASSERT_NE(weapon, nullptr);
  Plugins::Code::MuzzleFlash& flash = *weapon->muzzleFlash;
  auto sprites = flash.Node().GetComponentsInChildren<engine::SpriteRenderer>(false);
  ASSERT_FALSE(sprites.empty());
  for (auto* s : sprites) EXPECT_EQ(s->Alpha(), 0.f);
  flash.Flash();
  game.RunSeconds(flash.time * 0.5f);
  for (auto* s : sprites) EXPECT_GT(s->Alpha(), 0.8f);
  game.RunSeconds(flash.time * 0.5f + 0.05f);
  for (auto* s : sprites) EXPECT_EQ(s->Alpha(), 0.f);
}

TEST(PlayerCar, EnemyBarsFaceTheCameraWithOnlyAPitch) {
  GameSceneFixture game;
  game.Step(3);
  auto* enemy = combat_test::LiveEnemy(game.Scene());
  ASSERT_NE(enemy, nullptr);
  auto* look = enemy->Node().GetComponentInChildren<LookAtCamera>();
  ASSERT_NE(look, nullptr);
  const engine::Vec3 local = look->Node().LocalEulerAngles();
  EXPECT_NEAR(local.y, 0.f, 1e-3f);
  EXPECT_NEAR(local.z, 0.f, 1e-3f);
  // The enemy comes in from ahead: the bar is read from its -z side, so its forward points
  // along the line of sight, away from the camera.
  const engine::Vec3 sight = look->Node().Position() - engine::SceneCamera::Main(game.Scene())->Node().Position();
  EXPECT_GT(glm::dot(glm::normalize(sight), look->Node().Forward()), 0.9f);
}

}  // namespace

// Every change between tapped and untapped restarts the body shakes. A shake stopped part-way
// leaves its body off its rest place; the next shake must not centre on that spot, or the
// bodies wander further from the car with every tap over a session.
TEST(PlayerCar, RestartedBodyShakesNeverWanderFromTheRestPlace) {
  engine::LogCapture quiet;
  TempAssets assets;
  GameSceneFixture game(combat_test::WithAssets(OneTapHolds(assets)));
  game.Step();
  auto markers = game.Scene().FindComponents<Plugins::Code::User::Upgrades::CarBodyMarker>();
  ASSERT_FALSE(markers.empty());
  std::vector<engine::Vec3> rest;
  for (auto* m : markers) rest.push_back(m->Node().LocalPosition());
  // The tapped shake reaches at most 0.05 on each axis: under 0.09 from the rest place.
  const float strength = 0.09f;
  for (int cycle = 0; cycle < 40; ++cycle) {
    if (game.BonusViewShown()) {  // a kill covers the road: pick a bonus to go on
      ASSERT_TRUE(game.RunUntil([&] { return game.BonusButtonsReady(); }, 600));
      ASSERT_TRUE(game.ClickBonus(scenes::BonusKind::Income));
      game.Step();
    }
    ASSERT_TRUE(game.Tap()) << "cycle " << cycle;
    game.RunSeconds(0.37f + 0.01f * static_cast<float>(cycle % 7));
    game.RunSeconds(1.3f);  // drained: the untapped shake restarts
    for (size_t i = 0; i < markers.size(); ++i)
      ASSERT_LE(glm::length(markers[i]->Node().LocalPosition() - rest[i]), strength) << "cycle " << cycle;
  }
}
