// The weapon's shooting routine on the real scene with chosen numbers: the pause formula,
// the burst timing, what a death during a burst does, switching weapons, and the bullets'
// age, target loss and fixed pay.
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/di/InjectionContainer.h"
#include "engine/view/Animator.h"
#include "game/car/Player.h"
#include "game/player/InputCatcher.h"
#include "game/road/Road.h"
#include "game/storage/PlayerData.h"
#include "game/upgrades/WeaponUpgrade.h"
#include "game/weapons/Weapon.h"
#include "tests/game/CombatTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using combat_test::Bullets;
using combat_test::TempAssets;
using Plugins::Code::Enemies::Enemy;
using Plugins::Code::User::Weapons::Weapon;
using testing_support::GameSceneFixture;

constexpr float kFrame = GameSceneFixture::kFrame;

// Weapon levels with round numbers; a slow arrival so that nothing happens by chance.
TempAssets& RoundNumbers(TempAssets& assets) {
  // Level 0 pauses 1 / 2.0 = 0.5 s and then fires three bullets 0.1 s apart, so one full cycle
  // lasts 0.8 s. Level 1 pauses 1 s and fires two bullets 0.2 s apart. The expected times in the
  // tests below are worked out from these numbers, so a change here changes them all.
  return assets
      .Set("WeaponConfig",
           R"([{"level":0,"burstRate":2.0,"fireRate":0.1,"bulletInBurstCount":3,"damage":1,"moneyPerHit":1.0},
               {"level":1,"burstRate":1.0,"fireRate":0.2,"bulletInBurstCount":2,"damage":2,"moneyPerHit":2.0}])")
      .Set("InputCatcherConfig",
           R"({"bonusDropSpeed":0.0,"tapBonusIncrease":1.0,"maxBonus":2.0,"notTapTimeToEnemyOvertake":100.0,
               "delayBetweenTapsToDropBonus":1000.0})");
}

// Steps the scene frame by frame and notes when the enemy arrived, when the current
// weapon's animator was triggered and when bullets were fired (seconds after arrival).
struct ShotLog {
  // Create the log before waiting for the enemy: if the arrival event comes first, arrival stays
  // at -1 and every recorded time is shifted. The listener captures this, so the log must stay
  // where it was built.
  explicit ShotLog(GameSceneFixture& g) : game(g) {
    game.Probe().Road()->OnEnemyOnRoad.Add([this](Enemy&) { arrival = game.Scene().Time().TimeSinceStart(); });
  }
  // Follows the given weapon, or, when none is given, whichever weapon is current in each frame.
  // The number of steps is rounded so that a quotient just under a whole number does not lose a
  // frame.
  void Run(float seconds, const Weapon* weapon = nullptr) {
    for (int i = 0; i < static_cast<int>(std::lround(seconds / kFrame)); ++i) {
      game.Step();
      const Weapon* w = weapon ? weapon : game.Probe().Player()->CurrentWeapon();
      const auto* animator = w ? w->Node().Parent()->GetComponent<engine::Animator>() : nullptr;
      // TriggerCount is a running total, so only the part above lastTriggers is new and gets the
      // current time. A weapon whose parent has no animator counts as 0 and adds nothing.
      const int t = animator ? animator->TriggerCount("Shoot") : 0;
      const double now = game.Scene().Time().TimeSinceStart() - arrival;
      for (; lastTriggers < t; ++lastTriggers) triggers.push_back(now);
      // A bullet is new while its age is under half a frame; once it has aged a whole frame it is
      // no longer counted, so each shot is noted once.
      int fresh = 0;
      for (auto* b : Bullets(game.Scene()))
        if (b->Age() == 0.f || b->Age() < kFrame * 0.5f) ++fresh;
      for (int k = 0; k < fresh; ++k) shots.push_back(now);
    }
  }
  GameSceneFixture& game;
  double arrival = -1.0;
  int lastTriggers = 0;
  std::vector<double> triggers, shots;
};

// Each recorded time equals the expected one within one frame.
void ExpectTimes(const std::vector<double>& seen, const std::vector<double>& expected, const char* what) {
  // Times beyond the expected ones are allowed, so a run may last longer than the list. A failed
  // size check leaves only this helper, which keeps the loop from reading past the end; the
  // calling test goes on.
  ASSERT_GE(seen.size(), expected.size()) << what;
  for (size_t i = 0; i < expected.size(); ++i) EXPECT_NEAR(seen[i], expected[i], kFrame * 1.01) << what << " #" << i;
}

GameSceneFixture::Options Sturdy(const TempAssets& assets) { return combat_test::WithAssets(assets); }

TEST(Weapon, PauseIsOneOverBurstRateThenEachBulletWaitsFireRate) {
  // Declared before the game so that it is destroyed after it; RoundNumbers fills this same object
  // and returns a reference to it.
  TempAssets assets;
  GameSceneFixture game(Sturdy(RoundNumbers(assets)));
  combat_test::SetEnemyTemplates(game, {combat_test::PlainEnemy("Tank", 1, 1e6f)});
  ShotLog log(game);
  ASSERT_NE(combat_test::WaitForEnemyOnRoad(game), nullptr);
  // Two cycles of 0.8 s end at 1.6 s and the third burst would trigger at 2.1 s, so exactly two
  // bursts fall into the run.
  log.Run(2.f);
  // Pause 1 / 2 = 0.5 s, then trigger, 0.1 s, bullet, three times; the next pause begins
  // at once after the third bullet.
  ExpectTimes(log.triggers, {0.5, 0.6, 0.7, 1.3, 1.4, 1.5}, "triggers");
  ExpectTimes(log.shots, {0.6, 0.7, 0.8, 1.4, 1.5, 1.6}, "bullets");
}

TEST(Weapon, FireRateMultiplierAndTapBonusShortenOnlyThePause) {
  engine::LogCapture quiet;
  TempAssets assets;
  GameSceneFixture game(Sturdy(RoundNumbers(assets)));
  combat_test::SetEnemyTemplates(game, {combat_test::PlainEnemy("Tank", 1, 1e6f)});
  game.Step();
  // Set before the enemy arrives, because the very first pause is already expected to be the
  // shortened one.
  game.Record().FireRateMultiplier = 1.25f;
  ASSERT_TRUE(game.Tap());  // bonus 2, held for the whole test
  ASSERT_EQ(game.Probe().InputCatcher()->Bonus(), 2.f);
  ShotLog log(game);
  ASSERT_NE(combat_test::WaitForEnemyOnRoad(game), nullptr);
  // A cycle is now 0.2 + 3 * 0.1 = 0.5 s, so two bursts end at 1.0 s. The third one also starts
  // within the run, and ExpectTimes ignores its entries.
  log.Run(1.5f);
  // ((1 / 2) / 1.25) / 2 = 0.2 s; the 0.1 s between bullets is unchanged.
  ExpectTimes(log.triggers, {0.2, 0.3, 0.4, 0.7, 0.8, 0.9}, "triggers");
  ExpectTimes(log.shots, {0.3, 0.4, 0.5, 0.8, 0.9, 1.0}, "bullets");
}

TEST(Weapon, ADeathDuringABurstStillRunsItsShotsWithoutBulletsThenTheRoutineEnds) {
  TempAssets assets;
  GameSceneFixture game(Sturdy(RoundNumbers(assets)));
  combat_test::SetEnemyTemplates(game, {combat_test::PlainEnemy("Tank", 1, 1e6f)});
  ShotLog log(game);
  Enemy* enemy = combat_test::WaitForEnemyOnRoad(game);
  ASSERT_NE(enemy, nullptr);
  Weapon* weapon = game.Probe().Player()->CurrentWeapon();
  // 0.65 s lies between the first bullet at 0.6 s and the second at 0.7 s; two of the three
  // triggers have happened by then.
  log.Run(0.65f);  // first bullet out
  ASSERT_EQ(log.shots.size(), 1u);
  combat_test::Kill(*enemy);
  // Runs to 1.15 s, past the end of the burst at 0.8 s but short of 1.3 s, when another burst
  // would have triggered. Three triggers therefore mean that this burst finished.
  log.Run(0.5f);
  EXPECT_EQ(log.triggers.size(), 3u);  // the burst's trigger and wait go on
  EXPECT_EQ(log.shots.size(), 1u);     // but no bullet is made for a dead target
  EXPECT_FALSE(weapon->IsShooting());
}

TEST(Weapon, ALongFightAddsOneDeathListenerPerTargetNotPerBurst) {
  TempAssets assets;
  GameSceneFixture game(Sturdy(RoundNumbers(assets)));
  combat_test::SetEnemyTemplates(game, {combat_test::PlainEnemy("Tank", 1, 1e6f)});
  Enemy* enemy = combat_test::WaitForEnemyOnRoad(game);
  ASSERT_NE(enemy, nullptr);
  // The baseline is taken after the first burst, which ends at 0.8 s. Ten more seconds hold about
  // 10 / 0.8 = 12 bursts, so a listener added per burst would show clearly in the count.
  game.RunSeconds(1.f);
  const size_t listeners = enemy->OnDead.ListenerCount();
  game.RunSeconds(10.f);  // a dozen bursts more
  EXPECT_EQ(enemy->OnDead.ListenerCount(), listeners);
}

TEST(Weapon, EnablingWithNoEnemyOnTheRoadEndsTheRoutineAtOnce) {
  TempAssets assets;
  GameSceneFixture game(Sturdy(RoundNumbers(assets)));
  game.Step();
  Weapon* weapon = game.Probe().Player()->CurrentWeapon();
  ASSERT_NE(weapon, nullptr);
  EXPECT_FALSE(weapon->IsShooting());
  // Switching the node off and on enables the weapon again. The check follows without a step in
  // between, so the routine has to end within the SetActive call and not a frame later.
  weapon->Node().SetActive(false);
  weapon->Node().SetActive(true);
  EXPECT_FALSE(weapon->IsShooting());
}

TEST(Weapon, AnUpgradeStopsTheOldWeaponAtOnceAndTheNewOneFiresAfterItsPause) {
  TempAssets assets;
  GameSceneFixture game(Sturdy(RoundNumbers(assets)));
  combat_test::SetEnemyTemplates(game, {combat_test::PlainEnemy("Tank", 1, 1e6f)});
  ShotLog log(game);
  ASSERT_NE(combat_test::WaitForEnemyOnRoad(game), nullptr);
  Weapon* old = game.Probe().Player()->CurrentWeapon();
  // Still inside the old weapon's 0.5 s pause: it is shooting in the sense of IsShooting, yet no
  // bullet has left, which is why before must be 0.
  log.Run(0.3f);
  ASSERT_TRUE(old->IsShooting());
  ASSERT_TRUE(game.Probe().WeaponUpgrade()->Upgrade(1));
  EXPECT_FALSE(old->IsShooting());
  Weapon* fresh = game.Probe().Player()->CurrentWeapon();
  ASSERT_NE(fresh, old);
  EXPECT_EQ(fresh->Level(), 1);
  // The enemy is already on the road, so the new weapon has to start as it is shown, without
  // waiting for another arrival.
  EXPECT_TRUE(fresh->IsShooting());
  // The new weapon's first bullet: its pause (1 s) plus its fireRate (0.2 s) after the switch.
  const size_t before = log.shots.size();
  // Moves the log's zero point to the switch and drops what the old weapon left, so the times
  // below count from the upgrade.
  log.arrival = game.Scene().Time().TimeSinceStart();
  log.lastTriggers = 0;
  log.triggers.clear();
  log.shots.clear();
  // Long enough for both bullets of the level 1 burst, at 1.2 s and 1.4 s; only the first is
  // compared.
  log.Run(1.5f, fresh);
  EXPECT_EQ(before, 0u);
  ExpectTimes(log.shots, {1.2}, "new weapon's bullets");
}

TEST(Weapon, AnArrivalLeavesAnInactiveWeaponIdle) {
  TempAssets assets;
  GameSceneFixture game(Sturdy(RoundNumbers(assets)));
  combat_test::SetEnemyTemplates(game, {combat_test::PlainEnemy("Tank", 1, 1e6f)});
  ASSERT_NE(combat_test::WaitForEnemyOnRoad(game), nullptr);
  std::vector<Weapon*> idle;
  for (Weapon* w : game.Scene().FindComponents<Weapon>())
    if (!w->Node().ActiveSelf()) idle.push_back(w);
  // Without this the loop below could pass by checking no weapon at all.
  ASSERT_FALSE(idle.empty());
  for (Weapon* w : idle) EXPECT_FALSE(w->IsShooting());
}

TEST(Weapon, TurnsHorizontallyTowardItsTargetPoint) {
  TempAssets assets;
  GameSceneFixture game(Sturdy(RoundNumbers(assets)));
  combat_test::SetEnemyTemplates(game, {combat_test::PlainEnemy("Tank", 1, 1e6f)});
  ASSERT_NE(combat_test::WaitForEnemyOnRoad(game), nullptr);
  // Time for the turn, still within the 0.5 s pause before the first shot.
  game.RunSeconds(0.2f);
  Weapon* weapon = game.Probe().Player()->CurrentWeapon();
  ASSERT_NE(weapon->TargetPoint(), nullptr);
  engine::Vec3 d = weapon->TargetPoint()->Node().Position() - weapon->Node().Position();
  // Height is dropped so that only the horizontal direction is compared. A dot product above 0.999
  // allows about 2.6 degrees of error.
  d.y = 0.f;
  const engine::Vec3 forward = weapon->Node().Forward();
  EXPECT_NEAR(forward.y, 0.f, 1e-4f);
  EXPECT_GT(glm::dot(glm::normalize(d), forward), 0.999f);
}

TEST(Bullet, LivesFiveSecondsAndIsGoneJustAfter) {
  TempAssets assets;
  GameSceneFixture game(Sturdy(RoundNumbers(assets)));
  combat_test::SetEnemyTemplates(game, {combat_test::PlainEnemy("Tank", 1, 1e6f)});
  ASSERT_NE(combat_test::WaitForEnemyOnRoad(game), nullptr);
  ASSERT_TRUE(game.RunUntil([&] { return !Bullets(game.Scene()).empty(); }, 120));
  // A handle can still be asked whether the bullet is destroyed after it is gone, where a plain
  // pointer would dangle.
  engine::Handle<Plugins::Code::User::Weapons::Bullet> bullet(Bullets(game.Scene()).front());
  bullet->speed = 0.f;  // it never reaches the target
  // Stops just short of the five seconds; the 0.1 s that follows carries the age past them.
  game.RunUntil([&] { return bullet->Age() >= 4.95f; }, 400);
  EXPECT_FALSE(bullet.IsDestroyed());
  game.RunSeconds(0.1f);
  EXPECT_TRUE(bullet.IsDestroyed());
}

TEST(Bullet, VanishesAtOnceWhenItsTargetDies) {
  TempAssets assets;
  GameSceneFixture game(Sturdy(RoundNumbers(assets)));
  combat_test::SetEnemyTemplates(game, {combat_test::PlainEnemy("Tank", 1, 1e6f)});
  Enemy* enemy = combat_test::WaitForEnemyOnRoad(game);
  ASSERT_NE(enemy, nullptr);
  ASSERT_TRUE(game.RunUntil([&] { return !Bullets(game.Scene()).empty(); }, 120));
  engine::Handle<Plugins::Code::User::Weapons::Bullet> bullet(Bullets(game.Scene()).front());
  const float money = game.Record().Money;
  combat_test::Kill(*enemy);
  // Read right after the kill with no step in between, so it holds the kill reward and nothing
  // that came later. An unchanged amount one second on shows that the bullet added nothing.
  const float afterKill = game.Record().Money;
  game.Step();
  EXPECT_TRUE(bullet.IsDestroyed());
  game.RunSeconds(1.f);
  EXPECT_EQ(game.Record().Money, afterKill);  // it paid nothing
  EXPECT_GT(afterKill, money);                // (the kill reward did)
}

TEST(Bullet, PayIsFixedWhenFired) {
  TempAssets assets;
  GameSceneFixture game(Sturdy(RoundNumbers(assets)));
  combat_test::SetEnemyTemplates(game, {combat_test::PlainEnemy("Tank", 1, 1e6f)});
  ASSERT_NE(combat_test::WaitForEnemyOnRoad(game), nullptr);
  ASSERT_TRUE(game.RunUntil([&] { return !Bullets(game.Scene()).empty(); }, 120));
  // In flight now: raising the multiplier pays only the bullets fired later.
  const size_t inFlight = Bullets(game.Scene()).size();
  ASSERT_EQ(inFlight, 1u);
  const float before = game.Record().Money;
  game.Record().IncomeMultiplier = 10.f;
  engine::Handle<Plugins::Code::User::Weapons::Bullet> bullet(Bullets(game.Scene()).front());
  // Ends when the first bullet is gone, before later ones can add their pay. That bullet was fired
  // at multiplier 1 with 1.0 money per hit, so it brings 1; at the raised multiplier it would
  // bring 10.
  ASSERT_TRUE(game.RunUntil([&] { return bullet.IsDestroyed(); }, 120));
  EXPECT_FLOAT_EQ(game.Record().Money - before, 1.f);
}

}  // namespace
