/*
 * Plays shake tweens frame by frame and checks that the node stays within the strength around its
 * rest value and comes back to it. Play() drives the scene, checks each frame and returns the
 * path, which Spread() then measures so that a shake that does not move also fails. Shakes draw on
 * the global Random generator, so the fixture seeds it before each test.
 */
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/tween/TweenService.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace engine;

namespace {

class ShakeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Random::Seed(1234);
    scene.RunCreationSteps();
  }

  // Plays the shake frame by frame and checks every frame against the strength box.
  std::vector<Vec3> Play(TweenHandle h, Vec3 rest, Vec3 strength, bool scale, int maxFrames = 600) {
    std::vector<Vec3> path;
    // The frame limit is what ends this loop for an endless shake; the others stop once the handle
    // is inactive.
    for (int i = 0; i < maxFrames && h.IsActive(); ++i) {
      scene.Frame(1.f / 60.f);
      const Vec3 v = scale ? node.LocalScale() : node.LocalPosition();
      path.push_back(v);
      for (int a = 0; a < 3; ++a)
        EXPECT_LE(std::fabs(v[a] - rest[a]), strength[a] + 1e-5f) << "axis " << a << " frame " << i;
    }
    return path;
  }

  Scene scene;
  SceneNode& node = scene.CreateNode("n");
  TweenService& tweens = scene.AddService<TweenService>();
};

// Largest distance from `rest` on one axis, or 0 for an empty path.
float Spread(const std::vector<Vec3>& path, Vec3 rest, int axis) {
  float m = 0.f;
  for (const Vec3& v : path) m = std::max(m, std::fabs(v[axis] - rest[axis]));
  return m;
}

}  // namespace

TEST_F(ShakeTest, PositionShakeStaysWithinStrengthAndEndsExactlyWhereItBegan) {
  const Vec3 rest(3.f, -2.f, 7.f);
  node.SetLocalPosition(rest);
  // The node is not reset between the four runs. Each shake starts where the last one ended, so
  // even a tiny leftover would show up in the exact comparison below.
  for (ShakeRandomness mode : {ShakeRandomness::Full, ShakeRandomness::Harmonic}) {
    for (bool fade : {true, false}) {
      ShakeSettings s;
      s.duration = 0.5f;
      s.strength = {1.f, 0.5f, 0.f};
      s.vibrato = 20;
      s.fadeOut = fade;
      s.mode = mode;
      const auto path = Play(tweens.ShakePosition(node, s), rest, s.strength, false);
      EXPECT_EQ(node.LocalPosition(), rest);
      EXPECT_GT(Spread(path, rest, 0) + Spread(path, rest, 1), 0.3f) << "it really shakes";
      EXPECT_EQ(Spread(path, rest, 2), 0.f) << "an axis of strength 0 stays still";
    }
  }
}

TEST_F(ShakeTest, ScaleShakeWithAnOvershootingEaseReturnsToItsScale) {
  node.SetLocalScale(Vec3(2.f));
  ShakeSettings s;
  s.duration = 0.25f;
  s.strength = Vec3(0.5f);
  s.vibrato = 1;  // the game's appear shake: still one swing out and back
  int done = 0;
  // OutBack goes past 1 before it settles, yet the scale must neither leave the strength box nor
  // miss its end value.
  TweenHandle h = tweens.ShakeScale(node, s).SetEase(EaseKind::OutBack).OnComplete([&] { ++done; });
  const auto path = Play(h, Vec3(2.f), s.strength, true);
  EXPECT_EQ(node.LocalScale(), Vec3(2.f));
  EXPECT_EQ(done, 1);
  // A single swing may favour one axis, so the three spreads are added before they are compared.
  EXPECT_GT(Spread(path, Vec3(2.f), 0) + Spread(path, Vec3(2.f), 1) + Spread(path, Vec3(2.f), 2), 0.05f);
}

TEST_F(ShakeTest, RestartLoopsShakeAroundTheOriginalValue) {
  const Vec3 rest(1.f, 1.f, 1.f);
  node.SetLocalPosition(rest);
  ShakeSettings s;
  s.duration = 0.5f;
  s.strength = Vec3(0.3f);
  TweenHandle h = tweens.ShakePosition(node, s).SetLoops(-1);
  // Many cycles, some frames landing mid-step: never drifts out of the box around `rest`.
  Play(h, rest, s.strength, false, 200);
  // 200 frames are about 3.3 s, or six full cycles of 0.5 s and part of a seventh. Play() gave up
  // on its frame limit while the shake went on.
  EXPECT_TRUE(h.IsActive());
  h.Kill();

  // Kill() leaves the node wherever the shake had taken it, so the rest position is set again
  // before the next shake reads it.
  node.SetLocalPosition(rest);
  TweenHandle three = tweens.ShakePosition(node, s).SetLoops(3);
  Play(three, rest, s.strength, false);
  EXPECT_EQ(node.LocalPosition(), rest);
}

TEST_F(ShakeTest, SnappedShakeMovesInWholeUnitsAndEndsAtItsStart) {
  // A rest value in whole units is needed here, so that whole offsets give whole positions.
  node.SetLocalPosition({5.f, 5.f, 5.f});
  ShakeSettings s;
  s.duration = 1.f;
  s.strength = Vec3(3.f);
  s.snapping = true;
  TweenHandle h = tweens.ShakePosition(node, s);
  while (h.IsActive()) {
    scene.Frame(1.f / 30.f);
    const Vec3 p = node.LocalPosition();
    EXPECT_EQ(p, glm::round(p));
  }
  EXPECT_EQ(node.LocalPosition(), Vec3(5.f));
}

TEST_F(ShakeTest, ASeededRunShakesTheSameWay) {
  ShakeSettings s;
  s.duration = 0.5f;
  // Resets both the seed and the position, the two things a previous run leaves changed.
  auto run = [&] {
    Random::Seed(99);
    node.SetLocalPosition(Vec3(0.f));
    return Play(tweens.ShakePosition(node, s), Vec3(0.f), s.strength, false);
  };
  const auto first = run();
  const auto second = run();
  // Compares the whole paths exactly, including their number of frames.
  EXPECT_EQ(first, second);
  Random::Seed(100);
  node.SetLocalPosition(Vec3(0.f));
  // Another seed must give another path; otherwise the match above would prove nothing.
  EXPECT_NE(Play(tweens.ShakePosition(node, s), Vec3(0.f), s.strength, false), first);
}
