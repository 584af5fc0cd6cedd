/*
 * Tests of when particle effects count as playing and of how an animator's clips move a node and
 * bring it back. Components are configured before StartScene, then driven by Play, Stop or
 * SetTrigger while frames of a fixed length advance the scene's clock. Nothing is drawn: the
 * checks read the components' state and the node's pose.
 */
#include "engine/core/Scene.h"
#include "engine/di/InjectionContainer.h"
#include "engine/view/Animator.h"
#include "engine/view/ParticleEffect.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

constexpr float kFrame = 1.f / 60.f;

// Runs whole frames, so the simulated time can pass `seconds` by about a frame. Callers keep their
// checks well away from the exact end of an effect or clip.
void RunFor(Scene& scene, float seconds) {
  for (float t = 0.f; t < seconds; t += kFrame) scene.Frame(kFrame);
}

}  // namespace

TEST(ParticleEffectTest, ABurstPlaysForItsLifetimeALoopUntilStopped) {
  Scene scene;
  auto& burst = scene.CreateNode("Sparks").AddComponent<ParticleEffect>();
  burst.lifetime = 0.5f;
  auto& exhaust = scene.CreateNode("Exhaust").AddComponent<ParticleEffect>();
  exhaust.loop = true;
  exhaust.rate = 20.f;
  auto& smoke = scene.CreateNode("Smoke").AddComponent<ParticleEffect>();
  smoke.playOnCreate = true;
  StartScene(scene);
  EXPECT_TRUE(smoke.IsPlaying());
  EXPECT_EQ(smoke.PlayCount(), 1);
  EXPECT_FALSE(burst.IsPlaying());
  EXPECT_LT(burst.PlayTime(), 0.0);

  RunFor(scene, 0.2f);
  burst.Play();
  exhaust.Play();
  const uint32_t firstSeed = burst.Seed();
  EXPECT_TRUE(burst.IsPlaying());
  EXPECT_NEAR(burst.PlayTime(), scene.Time().TimeSinceStart(), 1e-9);
  RunFor(scene, 0.4f);
  EXPECT_TRUE(burst.IsPlaying());
  // The burst has now run for about 0.4 + 0.2 = 0.6 seconds, past its lifetime of 0.5.
  RunFor(scene, 0.2f);
  EXPECT_FALSE(burst.IsPlaying()) << "a burst is over after its lifetime";
  EXPECT_TRUE(exhaust.IsPlaying()) << "a loop keeps playing";

  exhaust.Stop();
  EXPECT_FALSE(exhaust.IsPlaying());
  const double stoppedAt = exhaust.StopTime();
  RunFor(scene, 0.1f);
  // Time has moved on since the first stop, so a second stop that took effect would show as a
  // later StopTime.
  exhaust.Stop();
  EXPECT_EQ(exhaust.StopTime(), stoppedAt) << "stopping a stopped effect changes nothing";

  burst.Play();
  exhaust.Play();
  EXPECT_TRUE(burst.IsPlaying());
  EXPECT_TRUE(exhaust.IsPlaying());
  EXPECT_EQ(burst.PlayCount(), 2);
  EXPECT_NE(burst.Seed(), firstSeed) << "each play draws a fresh pattern";
}

TEST(AnimatorTest, TriggersAreCountedAndAClipPunchesAndReturns) {
  Scene scene;
  SceneNode& gun = scene.CreateNode("Gun");
  gun.SetLocalPosition({0.f, 1.f, 0.f});
  auto& animator = gun.AddComponent<Animator>();
  animator.clips["Shoot"] = Animator::PunchClip{{0.f, 0.f, -0.2f}, {0.1f, 0.1f, 0.1f}, 0.1f};
  StartScene(scene);
  scene.Frame(kFrame);

  animator.SetTrigger("Shoot");
  animator.SetTrigger("Reload");  // no such clip: counted, nothing else
  EXPECT_EQ(animator.TriggerCount("Shoot"), 1);
  EXPECT_EQ(animator.TriggerCount("Reload"), 1);
  EXPECT_EQ(animator.TriggerCount("Jump"), 0);
  scene.Frame(kFrame);
  EXPECT_LT(gun.LocalPosition().z, 0.f) << "recoil";
  EXPECT_GT(gun.LocalScale().x, 1.f);
  // Triggered again mid-clip: restarts around the same rest pose, so nothing drifts.
  animator.SetTrigger("Shoot");
  RunFor(scene, 0.2f);
  EXPECT_FALSE(animator.IsPlaying());
  // Compared exactly: the clip has to put the stored rest pose back, not merely come close to it.
  EXPECT_EQ(gun.LocalPosition(), Vec3(0.f, 1.f, 0.f));
  EXPECT_EQ(gun.LocalScale(), Vec3(1.f));
  EXPECT_EQ(animator.TriggerCount("Shoot"), 2);
}

TEST(AnimatorTest, AClipReturnsToWhereTheNodeStoodWhenTriggered) {
  Scene scene;
  SceneNode& wheel = scene.CreateNode("Wheel");
  auto& animator = wheel.AddComponent<Animator>();
  animator.clips["Bump"] = Animator::PunchClip{{0.f, 0.3f, 0.f}, Vec3(0.f), 0.1f};
  StartScene(scene);
  scene.Frame(kFrame);

  // Moved by the game after start (a car level places its wheels anew).
  wheel.SetLocalPosition({1.f, 0.f, 2.f});
  // The rest pose is taken here, at the trigger. One remembered from the start would send the
  // wheel back to the origin.
  animator.SetTrigger("Bump");
  RunFor(scene, 0.2f);
  EXPECT_EQ(wheel.LocalPosition(), Vec3(1.f, 0.f, 2.f));

  // Switched off mid-clip (a weapon model hidden by an upgrade): back at rest at once.
  animator.SetTrigger("Bump");
  scene.Frame(kFrame);
  ASSERT_NE(wheel.LocalPosition(), Vec3(1.f, 0.f, 2.f));
  wheel.SetActive(false);
  // No frame runs after SetActive, so the pose has to be restored within that call.
  EXPECT_EQ(wheel.LocalPosition(), Vec3(1.f, 0.f, 2.f));
  EXPECT_FALSE(animator.IsPlaying());
}
