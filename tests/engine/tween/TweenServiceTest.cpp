/*
 * Steps a real scene in fixed frames and checks what TweenService does to node transforms,
 * component values, callbacks and handles. Creating a tween only records it; values change when
 * Scene::Frame updates the service, so settings chained after creation still count and a start
 * value is read late. The tests therefore follow one pattern: create, run a known number of
 * frames, compare with the value worked out for that time. Handles are kept past the end of their
 * tweens to show that calls on them have no effect. The last part runs equal tweens on a shown and
 * a hidden node and compares the two.
 */
#include "engine/core/ColorAlpha.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/tween/TweenService.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace engine;

namespace {

// Serves as both the component that owns a tween and the alpha that is faded, which is why the
// tests pass the same object twice to Fade.
class Glow : public Component, public IColorAlpha {
 public:
  float Alpha() const override { return alpha; }
  void SetAlpha(float a) override { alpha = a; }
  float alpha = 1.f;
};

// Frames of 0.25 s keep every clock exact in binary, so timings can be checked to the frame.
constexpr float kStep = 0.25f;

// GoogleTest builds a new fixture for each test, so the scene clock, the tween list and the node
// start fresh.
class TweenTest : public ::testing::Test {
 protected:
  // Runs after the members are built, so the node and the service already exist when the creation
  // steps run.
  void SetUp() override { scene.RunCreationSteps(); }
  // Counts frames, not seconds: at the default step, Frames(4) is one second of scene time.
  void Frames(int n, float dt = kStep) {
    for (int i = 0; i < n; ++i) scene.Frame(dt);
  }
  float X() const { return node.Position().x; }

  // Must stay the first member: the two references below are initialised from it, and the objects
  // they refer to live in it.
  Scene scene;
  SceneNode& node = scene.CreateNode("n");
  TweenService& tweens = scene.AddService<TweenService>();
};

}  // namespace

TEST_F(TweenTest, MoveScaleAndFadeReachTheirTargetsAndCompleteOnce) {
  auto& glow = node.AddComponent<Glow>();
  int moved = 0, scaled = 0, faded = 0;
  tweens.Move(node, {4.f, 2.f, 0.f}, 1.f).SetEase(EaseKind::Linear).OnComplete([&] { ++moved; });
  tweens.Scale(node, {2.f, 2.f, 2.f}, 0.5f).OnComplete([&] { ++scaled; });
  tweens.Fade(glow, glow, 0.f, 0.75f).OnComplete([&] { ++faded; });

  // After 0.5 s the scale has just reached its full duration, while the move is at 4 * 0.5 = 2.
  Frames(2);
  EXPECT_FLOAT_EQ(X(), 2.f) << "linear: half way at half time";
  EXPECT_EQ(node.LocalScale(), Vec3(2.f));
  EXPECT_EQ(scaled, 1);
  EXPECT_EQ(moved, 0);
  // Runs on to 2 s, well past the longest tween, so a callback that fired again after the end
  // would show in the counts.
  Frames(6);
  EXPECT_EQ(node.Position(), Vec3(4.f, 2.f, 0.f));
  EXPECT_EQ(glow.alpha, 0.f);
  EXPECT_EQ(moved, 1);
  EXPECT_EQ(scaled, 1);
  EXPECT_EQ(faded, 1);
  EXPECT_EQ(tweens.ActiveCount(), 0);
}

// The parent stands at x = 10, so a world target of 11 is local 1, and a local target of (0, 3, 0)
// is world (10, 3, 0). Both moves last exactly one frame.
TEST_F(TweenTest, WorldAndLocalMovesDifferUnderAMovedParent) {
  auto& parent = scene.CreateNode("parent");
  parent.SetPosition({10.f, 0.f, 0.f});
  auto& child = parent.CreateChild("child");
  tweens.Move(child, {11.f, 0.f, 0.f}, 0.25f);
  Frames(1);
  EXPECT_FLOAT_EQ(child.LocalPosition().x, 1.f);
  tweens.LocalMove(child, {0.f, 3.f, 0.f}, 0.25f);
  Frames(1);
  EXPECT_EQ(child.Position(), Vec3(10.f, 3.f, 0.f));
}

TEST_F(TweenTest, FloatTweenReadsItsStartThroughTheGetter) {
  float value = 2.f;
  auto& owner = node.AddComponent<Glow>();
  tweens.To(owner, [&] { return value; }, [&](float v) { value = v; }, 6.f, 1.f).SetEase(EaseKind::Linear);
  value = 4.f;  // changed before the first update: the tween starts from here
  // Half way from 4 to 6 is 5; a start captured at creation would give 4, half way from 2 to 6.
  Frames(2);
  EXPECT_FLOAT_EQ(value, 5.f);
  Frames(2);
  EXPECT_FLOAT_EQ(value, 6.f);
}

TEST_F(TweenTest, StartValueIsReadAtTheFirstUpdateNotAtCreation) {
  tweens.Move(node, {10.f, 0.f, 0.f}, 1.f).SetEase(EaseKind::Linear);
  node.SetPosition({6.f, 0.f, 0.f});
  // Half way from 6 to 10 is 8; starting from the position at creation, 0, would give 5.
  Frames(2);
  EXPECT_FLOAT_EQ(X(), 8.f);
}

TEST_F(TweenTest, RotationTurnsTheShortestWay) {
  node.SetEulerAngles({0.f, 350.f, 0.f});
  // The turn from 350 to 10 degrees is 20 degrees across north; interpolating the plain angles
  // would sweep 340 degrees the other way.
  tweens.Rotate(node, {0.f, 10.f, 0.f}, 1.f).SetEase(EaseKind::Linear);
  Frames(2);
  // Half way is yaw 0 (through north), not 180.
  EXPECT_LT(AngleBetween(node.Rotation(), QuatIdentity()), 0.01f);
  Frames(2);
  EXPECT_LT(AngleBetween(node.Rotation(), EulerToQuat({0.f, 10.f, 0.f})), 0.01f);

  // The parent's own yaw of 90 must not enter the result, so the child's local rotation is
  // compared, not its world one.
  auto& parent = scene.CreateNode("parent");
  parent.SetEulerAngles({0.f, 90.f, 0.f});
  auto& child = parent.CreateChild("child");
  tweens.LocalRotate(child, {0.f, 0.f, 30.f}, 0.25f);
  Frames(1);
  EXPECT_LT(AngleBetween(child.LocalRotation(), EulerToQuat({0.f, 0.f, 30.f})), 0.01f);
}

TEST_F(TweenTest, SnappingMovesInWholeUnits) {
  // The last argument turns snapping on. Unsnapped, x would grow by 0.5 a frame and be fractional
  // after the first one.
  tweens.Move(node, {10.f, 0.f, 0.f}, 1.f, true).SetEase(EaseKind::Linear);
  for (int i = 0; i < 20; ++i) {
    scene.Frame(0.05f);
    EXPECT_EQ(X(), std::round(X()));
  }
  // Twenty steps of 0.05f need not add up to exactly 1 s, yet the snapped end value must be
  // exactly 10.
  EXPECT_EQ(X(), 10.f);
}

TEST_F(TweenTest, KillStopsWhereItIsWithoutCompleting) {
  int completed = 0;
  TweenHandle h = tweens.Move(node, {4.f, 0.f, 0.f}, 1.f).SetEase(EaseKind::Linear).OnComplete([&] { ++completed; });
  Frames(1);
  EXPECT_TRUE(h.IsActive());
  h.Kill();
  EXPECT_FALSE(h.IsActive());
  // Two more seconds would finish the move if it still ran; x must stay at 4 * 0.25 = 1.
  Frames(8);
  EXPECT_FLOAT_EQ(X(), 1.f);
  EXPECT_EQ(completed, 0);
  h.Kill();  // twice: nothing
  // Asking for completion on an ended tween neither jumps to the target nor runs the callback.
  h.Kill(true);
  EXPECT_EQ(completed, 0);
  EXPECT_FLOAT_EQ(X(), 1.f);

  // A default handle refers to no tween, yet the setters still return something to chain on, so
  // callers need no check first.
  TweenHandle none;
  none.Kill();
  none.Kill(true);
  none.SetEase(EaseKind::InBack).SetLoops(3).OnComplete([&] { ++completed; });
  EXPECT_FALSE(none.IsActive());
}

TEST_F(TweenTest, AnEndedHandleNeverReachesATweenThatReusedItsSlot) {
  TweenHandle old = tweens.Move(node, {1.f, 0.f, 0.f}, 0.25f);
  Frames(2);  // completes, then its slot is freed
  EXPECT_FALSE(old.IsActive());
  TweenHandle fresh = tweens.Move(node, {5.f, 0.f, 0.f}, 1.f);
  old.Kill();
  // Had this reached the new tween, it would loop without end and still be active after the four
  // frames below.
  old.SetEase(EaseKind::InBack).SetLoops(-1);
  EXPECT_TRUE(fresh.IsActive());
  EXPECT_NE(old, fresh);
  Frames(4);
  EXPECT_FLOAT_EQ(X(), 5.f);
  EXPECT_FALSE(fresh.IsActive());
}

TEST_F(TweenTest, KillWithCompleteJumpsToTheEndAndRunsTheCallback) {
  int completed = 0;
  TweenHandle h = tweens.Move(node, {4.f, 0.f, 0.f}, 1.f).OnComplete([&] { ++completed; });
  Frames(1);
  // The jump and the callback both happen inside Kill, before any further frame; the frames after
  // it show that the callback does not run again.
  h.Kill(true);
  EXPECT_FLOAT_EQ(X(), 4.f);
  EXPECT_EQ(completed, 1);
  Frames(4);
  EXPECT_EQ(completed, 1);

  // An endless shake completed by Kill ends its cycle: back at its start value.
  node.SetLocalPosition({0.f, 0.f, 0.f});
  ShakeSettings shake;
  shake.duration = 1.f;
  TweenHandle s = tweens.ShakePosition(node, shake).SetLoops(-1);
  // Stops inside the 1 s cycle, where the shake holds the node off its start.
  scene.Frame(0.3f);
  EXPECT_NE(node.LocalPosition(), Vec3(0.f));
  s.Kill(true);
  EXPECT_EQ(node.LocalPosition(), Vec3(0.f));
}

TEST_F(TweenTest, DestroyedTargetEndsQuietly) {
  auto& doomed = scene.CreateNode("doomed");
  auto& owner = doomed.AddComponent<Glow>();
  int completed = 0;
  TweenHandle move = tweens.Move(doomed, {4.f, 0.f, 0.f}, 1.f).OnComplete([&] { ++completed; });
  TweenHandle fade = tweens.Fade(owner, owner, 0.f, 1.f).OnComplete([&] { ++completed; });
  // The sequence itself has no target; it must end because its only child has lost its own.
  TweenHandle seq = tweens.Sequence().Append(tweens.Scale(doomed, Vec3(3.f), 1.f)).OnComplete([&] { ++completed; });
  Frames(1);
  scene.Destroy(doomed);
  Frames(1);  // destroyed at the end of this frame
  // The node goes away after this frame's tween update, so the handle still counts as active until
  // a later update finds the target gone.
  EXPECT_TRUE(move.IsActive());
  // Goes past the 1 s at which the tweens would have completed, so a zero count means they ended
  // without completing.
  Frames(6);
  EXPECT_EQ(completed, 0);
  EXPECT_FALSE(move.IsActive());
  EXPECT_FALSE(fade.IsActive());
  EXPECT_FALSE(seq.IsActive());
  EXPECT_EQ(tweens.ActiveCount(), 0);
  move.Kill(true);
  EXPECT_EQ(completed, 0);
}

// Even with nothing to interpolate, creation neither moves the node nor calls back; both wait for
// the update, which leaves time to chain OnComplete.
TEST_F(TweenTest, ZeroDurationCompletesOnTheNextUpdate) {
  int completed = 0;
  tweens.Move(node, {3.f, 0.f, 0.f}, 0.f).OnComplete([&] { ++completed; });
  EXPECT_EQ(completed, 0);
  EXPECT_EQ(X(), 0.f);
  Frames(1);
  EXPECT_EQ(completed, 1);
  EXPECT_EQ(X(), 3.f);
}

TEST_F(TweenTest, TimeScaleZeroFreezesTweens) {
  int completed = 0;
  tweens.Move(node, {4.f, 0.f, 0.f}, 1.f).SetEase(EaseKind::Linear).OnComplete([&] { ++completed; });
  Frames(1);
  scene.Time().SetTimeScale(0.f);
  // Twenty frames would be 5 s at normal speed; with the scale at 0 they add nothing, so three
  // more frames complete the second.
  Frames(20);
  EXPECT_FLOAT_EQ(X(), 1.f);
  EXPECT_EQ(completed, 0);
  scene.Time().SetTimeScale(1.f);
  Frames(3);
  EXPECT_FLOAT_EQ(X(), 4.f);
  EXPECT_EQ(completed, 1);
}

TEST_F(TweenTest, DelayWaitsAndReadsTheStartWhenItHasPassed) {
  tweens.Move(node, {10.f, 0.f, 0.f}, 1.f).SetEase(EaseKind::Linear).SetDelay(0.5f);
  Frames(1);
  // Set during the delay, so the move runs from 6 to 10 and stands at 8 half way; a start read
  // before the delay would give 5.
  node.SetPosition({6.f, 0.f, 0.f});
  Frames(1);  // the delay ends here: start read, no progress yet
  EXPECT_FLOAT_EQ(X(), 6.f);
  Frames(2);
  EXPECT_FLOAT_EQ(X(), 8.f);
}

TEST_F(TweenTest, CallbacksMayKillAndCreateTweensSafely) {
  auto& other = scene.CreateNode("other");
  // Declared before the tweens because the callback captures them by reference and uses them only
  // when it runs, after they have been assigned.
  TweenHandle self, victim, created;
  int victimDone = 0;
  victim = tweens.Move(other, {8.f, 0.f, 0.f}, 1.f).SetEase(EaseKind::Linear).OnComplete([&] { ++victimDone; });
  self = tweens.Move(node, {1.f, 0.f, 0.f}, 0.25f).OnComplete([&] {
    self.Kill();      // itself, already complete: nothing
    self.Kill(true);  // nor does completing it again
    victim.Kill();    // another tween, already updated this frame
    created = tweens.Move(node, {5.f, 0.f, 0.f}, 1.f).SetEase(EaseKind::Linear);
  });
  Frames(1);
  // The victim was created first and so took its step to 8 * 0.25 = 2 before the callback killed
  // it; it keeps that step.
  EXPECT_FLOAT_EQ(other.Position().x, 2.f);
  EXPECT_FALSE(victim.IsActive());
  EXPECT_TRUE(created.IsActive());
  EXPECT_FLOAT_EQ(X(), 1.f) << "a tween created during the update runs from the next one";
  Frames(1);
  // The first quarter of the way from 1 to 5.
  EXPECT_FLOAT_EQ(X(), 2.f);
  Frames(6);
  EXPECT_FLOAT_EQ(other.Position().x, 2.f);
  EXPECT_EQ(victimDone, 0);
}

TEST_F(TweenTest, KillingATweenNotYetUpdatedThisFrameStopsIt) {
  auto& other = scene.CreateNode("other");
  TweenHandle later;
  // Reads the handle when it runs, by which time the line below has filled it in. This tween comes
  // first in the order, so the kill lands before the other tween's first step and x stays 0.
  tweens.Move(node, {1.f, 0.f, 0.f}, 0.25f).OnComplete([&] { later.Kill(); });
  later = tweens.Move(other, {4.f, 0.f, 0.f}, 1.f);
  Frames(3);
  EXPECT_EQ(other.Position().x, 0.f);
}

TEST_F(TweenTest, AFailingCallbackIsLoggedAndTheFrameGoesOn) {
  LogCapture log;
  auto& other = scene.CreateNode("other");
  // The exception must not leave Frame: it is logged once, and the tween behind it still gets its
  // step to 0.5 in the same frame.
  tweens.Move(node, {1.f, 0.f, 0.f}, 0.25f).OnComplete([] { throw std::runtime_error("boom"); });
  tweens.Move(other, {1.f, 0.f, 0.f}, 0.5f).SetEase(EaseKind::Linear);
  Frames(1);
  EXPECT_EQ(log.Count(LogLevel::Error, "boom"), 1);
  EXPECT_FLOAT_EQ(other.Position().x, 0.5f);
  Frames(1);
  EXPECT_FLOAT_EQ(other.Position().x, 1.f);
}

TEST_F(TweenTest, LoopsRestartYoyoAndEndless) {
  auto& a = scene.CreateNode("restart");
  auto& b = scene.CreateNode("yoyo");
  auto& c = scene.CreateNode("endless");
  int doneA = 0, doneB = 0, doneC = 0;
  tweens.Move(a, {4.f, 0.f, 0.f}, 1.f).SetEase(EaseKind::Linear).SetLoops(2).OnComplete([&] { ++doneA; });
  tweens.Move(b, {4.f, 0.f, 0.f}, 1.f).SetEase(EaseKind::Linear).SetLoops(3, LoopType::Yoyo).OnComplete([&] { ++doneB; });
  TweenHandle endless = tweens.Move(c, {4.f, 0.f, 0.f}, 1.f).SetEase(EaseKind::Linear).SetLoops(-1, LoopType::Yoyo)
                            .OnComplete([&] { ++doneC; });
  // A quarter into the second cycle, the restarted move is at 4 * 0.25 = 1 and the yoyo has come
  // back from 4 to 3.
  Frames(5);  // 1.25 s
  EXPECT_FLOAT_EQ(a.Position().x, 1.f) << "restart: again from the start";
  EXPECT_FLOAT_EQ(b.Position().x, 3.f) << "yoyo: on the way back";
  Frames(3);  // 2 s
  EXPECT_FLOAT_EQ(a.Position().x, 4.f);
  EXPECT_FLOAT_EQ(b.Position().x, 0.f);
  EXPECT_EQ(doneA, 1);
  EXPECT_EQ(doneB, 0);
  // An odd number of yoyo cycles ends at the target, an even number at the start.
  Frames(4);  // 3 s
  EXPECT_FLOAT_EQ(b.Position().x, 4.f);
  EXPECT_EQ(doneB, 1);
  Frames(400);
  EXPECT_TRUE(endless.IsActive());
  EXPECT_EQ(doneC, 0);
  EXPECT_EQ(doneA, 1);
  EXPECT_EQ(doneB, 1);
}

// The children lie on one timeline: the first move from 0 to 1 s with the scale joined at its
// start, the interval to 1.5 s, the callback there, then the second move to 2.5 s. The interval
// counts from the end of the longer move, not of the joined scale. The -1 in the list marks
// completion, so its place proves the order.
TEST_F(TweenTest, SequenceAppendJoinIntervalAndCallbackTiming) {
  std::vector<float> calls;
  TweenHandle seq = tweens.Sequence();
  seq.Append(tweens.Move(node, {1.f, 0.f, 0.f}, 1.f).SetEase(EaseKind::Linear))
      .Join(tweens.Scale(node, Vec3(3.f), 0.5f).SetEase(EaseKind::Linear))
      .AppendInterval(0.5f)
      .AppendCallback([&] { calls.push_back(static_cast<float>(scene.Time().TimeSinceStart())); })
      .Append(tweens.Move(node, {3.f, 0.f, 0.f}, 1.f).SetEase(EaseKind::Linear))
      .OnComplete([&] { calls.push_back(-1.f); });
  Frames(2);  // 0.5 s: the joined scale is done, the move half way
  EXPECT_FLOAT_EQ(X(), 0.5f);
  EXPECT_EQ(node.LocalScale(), Vec3(3.f));
  Frames(2);  // 1 s
  EXPECT_FLOAT_EQ(X(), 1.f);
  node.SetPosition({2.f, 0.f, 0.f});  // moved during the interval: the next child starts here
  Frames(2);  // 1.5 s: interval over, callback fired
  EXPECT_EQ(calls, std::vector<float>{1.5f});
  EXPECT_FLOAT_EQ(X(), 2.f);
  Frames(2);  // 2 s
  EXPECT_FLOAT_EQ(X(), 2.5f);
  Frames(2);  // 2.5 s
  EXPECT_FLOAT_EQ(X(), 3.f);
  EXPECT_EQ(calls, (std::vector<float>{1.5f, -1.f}));
  EXPECT_FALSE(seq.IsActive());
}

TEST_F(TweenTest, ChildStartValueIsReadWhenItsTurnComes) {
  // Both children move the same node; the second starts where the first ended.
  tweens.Sequence()
      .Append(tweens.Move(node, {2.f, 0.f, 0.f}, 0.5f).SetEase(EaseKind::Linear))
      .Append(tweens.Move(node, {0.f, 0.f, 0.f}, 0.5f).SetEase(EaseKind::Linear));
  // The first child ends at x = 2 after 0.5 s; the remaining 0.25 s is half of the second, which
  // goes from 2 to 0 and so stands at 1.
  scene.Frame(0.75f);  // one frame crosses the boundary: the first child ends, the second begins
  EXPECT_FLOAT_EQ(X(), 1.f);
  Frames(1);
  EXPECT_FLOAT_EQ(X(), 0.f);
}

TEST_F(TweenTest, SequenceEaseWarpsItsClockAndLoopsReplayItsChildren) {
  TweenHandle seq = tweens.Sequence()
                        .Append(tweens.Move(node, {1.f, 0.f, 0.f}, 0.5f).SetEase(EaseKind::Linear))
                        .Append(tweens.Move(node, {3.f, 0.f, 0.f}, 0.5f).SetEase(EaseKind::Linear))
                        .SetLoops(3, LoopType::Restart);
  Frames(3);  // 0.75 s: second child half way
  EXPECT_FLOAT_EQ(X(), 2.f);
  // Half way from 0 to 1 is 0.5. Reading the start afresh would begin at 3, where the first cycle
  // ended, and give 2.
  Frames(2);  // 1.25 s: cycle 2 replays from the first child's start value
  EXPECT_FLOAT_EQ(X(), 0.5f);
  Frames(2);
  EXPECT_FLOAT_EQ(X(), 2.f);
  Frames(5);  // 3 s: the third cycle ends at the second child's end
  EXPECT_FLOAT_EQ(X(), 3.f);
  EXPECT_FALSE(seq.IsActive());

  auto& other = scene.CreateNode("other");
  TweenHandle yoyo = tweens.Sequence()
                         .Append(tweens.Move(other, {2.f, 0.f, 0.f}, 1.f).SetEase(EaseKind::Linear))
                         .SetEase(EaseKind::InQuad)
                         .SetLoops(2, LoopType::Yoyo);
  // InQuad turns half time into 0.25, and 2 * 0.25 = 0.5.
  Frames(2);  // 0.5 s: InQuad on the sequence's clock
  EXPECT_FLOAT_EQ(other.Position().x, 0.5f);
  // The way back mirrors time before easing: InQuad(1 - 0.5) is 0.25 again, so x is 0.5. Mirroring
  // the eased value would give 1.5.
  Frames(4);  // 1.5 s: backwards, eased the same way
  EXPECT_FLOAT_EQ(other.Position().x, 0.5f);
  Frames(2);
  EXPECT_FLOAT_EQ(other.Position().x, 0.f);
  EXPECT_FALSE(yoyo.IsActive());
}

TEST_F(TweenTest, KillingASequenceStopsItsChildrenAndSequenceMisuseIsRefused) {
  LogCapture log;
  TweenHandle child = tweens.Move(node, {4.f, 0.f, 0.f}, 1.f).SetEase(EaseKind::Linear);
  TweenHandle seq = tweens.Sequence().Append(child);
  child.Kill();  // owned by the sequence: only the sequence kills it
  Frames(1);
  EXPECT_FLOAT_EQ(X(), 1.f);
  // The refused tween is not lost: it stays outside the sequence and plays alone, which is why one
  // tween is left after the kill below.
  seq.Append(tweens.Scale(node, Vec3(2.f), 1.f));  // already playing
  EXPECT_EQ(log.Count(LogLevel::Error, "already playing"), 1);
  seq.Kill();
  EXPECT_FALSE(child.IsActive());
  EXPECT_EQ(tweens.ActiveCount(), 1) << "the refused scale runs on its own";
  Frames(4);
  EXPECT_FLOAT_EQ(X(), 1.f);

  // Three more refusals: a tween another sequence owns, a sequence added to itself, and an empty
  // handle. With the earlier one they make the four errors counted below.
  TweenHandle a = tweens.Sequence();
  TweenHandle b = tweens.Sequence();
  TweenHandle shared = tweens.Move(node, {0.f, 1.f, 0.f}, 1.f);
  a.Append(shared);
  b.Append(shared);
  b.Append(b);
  a.Append(TweenHandle{});
  EXPECT_EQ(log.Count(LogLevel::Error, "Tween Append"), 4);
}

TEST_F(TweenTest, CallbackInsideASequenceMayKillTheSequence) {
  TweenHandle seq = tweens.Sequence();
  int after = 0;
  // The move and the killing callback fall due at the same 0.25 s. Whatever follows must not run,
  // neither the callback due at that same moment nor the sequence's own OnComplete.
  seq.Append(tweens.Move(node, {1.f, 0.f, 0.f}, 0.25f))
      .AppendCallback([&] { seq.Kill(); })
      .AppendCallback([&] { ++after; })
      .Append(tweens.Move(node, {5.f, 0.f, 0.f}, 0.25f))
      .OnComplete([&] { ++after; });
  Frames(4);
  EXPECT_EQ(after, 0);
  EXPECT_FLOAT_EQ(X(), 1.f);
  EXPECT_FALSE(seq.IsActive());
}

// On the outer clock the interval lasts to 0.5 s, the inner sequence to 1.5 s and the scale to 2
// s. Each callback count is checked at the boundary where it should change and again at the end
// for repeats.
TEST_F(TweenTest, NestedSequencesAndChildCallbacksRunOnTheParentsClock) {
  int innerDone = 0, childDone = 0, outerDone = 0;
  TweenHandle inner = tweens.Sequence()
                          .Append(tweens.Move(node, {1.f, 0.f, 0.f}, 0.5f).SetEase(EaseKind::Linear).OnComplete([&] {
                            ++childDone;
                          }))
                          .Append(tweens.Move(node, {2.f, 0.f, 0.f}, 0.5f).SetEase(EaseKind::Linear))
                          .OnComplete([&] { ++innerDone; });
  TweenHandle outer = tweens.Sequence()
                          .AppendInterval(0.5f)
                          .Append(inner)
                          .Append(tweens.Scale(node, Vec3(2.f), 0.5f))
                          .OnComplete([&] { ++outerDone; });
  inner.Kill();  // owned by the outer sequence now: nothing
  EXPECT_TRUE(outer.IsActive());
  Frames(2);
  EXPECT_EQ(X(), 0.f) << "the interval comes first";
  Frames(2);
  EXPECT_FLOAT_EQ(X(), 1.f);
  EXPECT_EQ(childDone, 1);
  Frames(2);
  EXPECT_FLOAT_EQ(X(), 2.f);
  EXPECT_EQ(innerDone, 1);
  EXPECT_EQ(outerDone, 0);
  Frames(2);
  EXPECT_EQ(node.LocalScale(), Vec3(2.f));
  EXPECT_EQ(outerDone, 1);
  EXPECT_EQ(childDone, 1);
  EXPECT_FALSE(inner.IsActive());
  EXPECT_FALSE(outer.IsActive());
  EXPECT_EQ(tweens.ActiveCount(), 0);
}

// A tween whose node is hidden sets nothing while the node is hidden, yet the node shows again,
// or the tween is killed, standing where it would stand had it been shown all along: one node
// stays shown, its twin (same tween, same random path) is hidden under a parent meanwhile.
namespace {

// One kind of tween to test: how to make it on a node and how to read the value it drives. Plain
// function pointers let captureless lambdas fill them and let a test compare the reader with
// &Position.
struct Twins {
  const char* name;
  TweenHandle (*make)(TweenService&, SceneNode&);
  Vec3 (*value)(const SceneNode&);
};

// Notes where the node stands when its enable step runs, which shows whether the tween's value was
// already in place by then.
class Remembers : public Component {
 public:
  void OnEnable() override { seen = Node().LocalPosition(); }
  Vec3 seen{-1.f};
};

class HiddenTween : public TweenTest, public ::testing::WithParamInterface<Twins> {
 protected:
  TweenHandle Make(SceneNode& n) {
    // Reseeding before each creation is what makes the twins comparable; otherwise the second
    // shake would carry on from the first one's random numbers.
    Random::Seed(42);  // both twins draw the same shake path
    return GetParam().make(tweens, n);
  }
  Vec3 Value(const SceneNode& n) const { return GetParam().value(n); }
  SceneNode& shown = scene.CreateNode("shown");
  SceneNode& cover = scene.CreateNode("cover");
  SceneNode& hidden = cover.CreateChild("hidden");
};

Vec3 Position(const SceneNode& n) { return n.LocalPosition(); }
Vec3 ScaleOf(const SceneNode& n) { return n.LocalScale(); }
// Leaves out w to fit the common Vec3 reader; for a unit quaternion the other three fix w up to
// its sign.
Vec3 Turn(const SceneNode& n) { return Vec3(n.LocalRotation().x, n.LocalRotation().y, n.LocalRotation().z); }

ShakeSettings Shake() {
  ShakeSettings s;
  s.duration = 1.5f;
  s.strength = Vec3(0.7f);
  return s;
}

}  // namespace

TEST_P(HiddenTween, ShowsAgainOrEndsWhereItWouldStandHadItBeenShown) {
  TweenHandle a = Make(shown);
  TweenHandle b = Make(hidden);
  auto& remembers = hidden.AddComponent<Remembers>();
  Frames(1);
  cover.SetActive(false);
  Frames(5);
  EXPECT_NE(Value(shown), Value(hidden)) << "a hidden node is not set while hidden";
  cover.SetActive(true);
  // No frame runs between showing the node and this check, so the catching up must happen within
  // SetActive.
  EXPECT_EQ(Value(shown), Value(hidden)) << "shown again: where the tween has taken its twin";
  // Only the position kinds are checked here, because Remembers stores nothing but the position.
  if (GetParam().value == &Position) {
    EXPECT_EQ(remembers.seen, shown.LocalPosition()) << "before its enable steps";
  }
  Frames(3);
  EXPECT_EQ(Value(shown), Value(hidden));

  // Killed while hidden: it stays where its last step took it.
  cover.SetActive(false);
  Frames(2);
  a.Kill();
  b.Kill();
  EXPECT_EQ(Value(shown), Value(hidden));

  // Set by someone else while hidden, after the tween's last step: that is kept.
  TweenHandle c = Make(hidden);
  // The cover is still inactive, so this tween has run only while its node was hidden.
  Frames(2);
  // Sets all three parts, because which one the tween drives depends on the parameter.
  hidden.SetLocalPosition(Vec3(9.f));
  hidden.SetLocalScale(Vec3(9.f));
  hidden.SetLocalRotation(EulerToQuat(Vec3(0.f, 90.f, 0.f)));
  const Vec3 set = Value(hidden);
  cover.SetActive(true);
  EXPECT_EQ(Value(hidden), set);
  c.Kill();
}

// The shakes and the yoyo move run without end, while LocalRotate and Scale finish after 7 and 8
// frames, just after the node is shown again at frame 6. The last function names the tests after
// their kind; GoogleTest needs such names to be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Kinds, HiddenTween,
    ::testing::Values(
        Twins{"ShakePosition", [](TweenService& s, SceneNode& n) { return s.ShakePosition(n, Shake()).SetLoops(-1); }, &Position},
        Twins{"ShakeScale", [](TweenService& s, SceneNode& n) { return s.ShakeScale(n, Shake()).SetLoops(-1); }, &ScaleOf},
        Twins{"LocalMove",
              [](TweenService& s, SceneNode& n) { return s.LocalMove(n, Vec3(3.f, 1.f, 2.f), 1.f).SetLoops(-1, LoopType::Yoyo); },
              &Position},
        Twins{"LocalRotate", [](TweenService& s, SceneNode& n) { return s.LocalRotate(n, Vec3(0.f, 80.f, 30.f), 1.75f); }, &Turn},
        Twins{"Scale", [](TweenService& s, SceneNode& n) { return s.Scale(n, Vec3(4.f), 2.f).SetEase(EaseKind::InOutQuad); }, &ScaleOf}),
    [](const ::testing::TestParamInfo<Twins>& p) { return std::string(p.param.name); });

// Another tween that sets the same node while it is hidden, after the hidden one in the running
// order: the node ends as the later one leaves it, as when both set it every step.
TEST_F(TweenTest, AHiddenNodeEndsAsTheLaterOfTwoTweensLeavesIt) {
  auto& cover = scene.CreateNode("cover");
  auto& hidden = cover.CreateChild("hidden");
  auto& shown = scene.CreateNode("shown");
  for (SceneNode* n : {&shown, &hidden}) {
    // Both nodes need the same shake path, or their positions would differ for a reason that has
    // nothing to do with hiding.
    Random::Seed(7);
    tweens.ShakePosition(*n, Shake()).SetLoops(-1);
    tweens.Move(*n, Vec3(5.f, 0.f, 0.f), 3.f);  // a world move, set at once every step
  }
  Frames(1);
  cover.SetActive(false);
  Frames(4);
  // The value held back for the shake must not overwrite what the move has written since. Only
  // 1.25 s of the move's 3 s have passed, so both tweens are still running.
  cover.SetActive(true);
  EXPECT_EQ(hidden.LocalPosition(), shown.LocalPosition());
}
