/*
 * Runs coroutines through RoutineService on the frames of a real Scene and checks when they
 * resume, stop and get destroyed. The small coroutines below write their progress into a Trace,
 * and a FrameGuard among their locals reports the end of the coroutine frame. Start() runs a
 * routine up to its first wait, and after that scene.Frame() moves it on. The coroutines hold
 * plain pointers to the test's variables, so those must live as long as the routine may still use
 * them.
 */
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/routine/RoutineService.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

using namespace engine;

namespace {

class Owner : public Component {};

// Set to true when the routine's frame is destroyed (its locals' destructors run).
struct FrameGuard {
  // Written when the coroutine frame dies, which can be as late as the scene's teardown, so the
  // flag must outlive that.
  bool* destroyed;
  ~FrameGuard() { *destroyed = true; }
};

struct Trace {
  std::vector<std::string> steps;
  // Filled by Steps() alone, where entry i belongs to steps[i]; the other routines leave it empty.
  std::vector<int64_t> frames;  // frame count at each step
};

// `waits` is taken by value so that it is kept in the coroutine frame; a reference to the caller's
// temporary list would dangle after the first wait. N waits give N + 1 steps, and an empty list
// goes straight to "end".
TimedRoutine Steps(Scene* scene, Trace* trace, std::vector<double> waits, bool* destroyed) {
  FrameGuard guard{destroyed};
  for (size_t i = 0; i < waits.size(); ++i) {
    trace->steps.push_back("step" + std::to_string(i));
    trace->frames.push_back(scene->Time().FrameCount());
    co_await WaitSeconds{waits[i]};
  }
  trace->steps.push_back("end");
  trace->frames.push_back(scene->Time().FrameCount());
}

TimedRoutine StopsItself(RoutineHandle* self, Trace* trace, bool* destroyed) {
  FrameGuard guard{destroyed};
  // The first step runs inside Start(), before the caller has assigned the returned handle. Only
  // after this wait does `self` refer to this routine.
  co_await WaitSeconds{0.1};
  self->Stop();
  trace->steps.push_back("after stop");  // the current step runs on to its next wait
  co_await WaitSeconds{0.1};
  trace->steps.push_back("never");
}

TimedRoutine StopsOther(RoutineHandle* other, Trace* trace) {
  co_await WaitSeconds{0.1};
  other->Stop();
  trace->steps.push_back("stopped other");
}

TimedRoutine Throws(Trace* trace) {
  trace->steps.push_back("before");
  // Moves the throw out of Start() and into a later frame's update.
  co_await WaitSeconds{0.1};
  throw std::runtime_error("routine exploded");
}

TimedRoutine DeactivatesOwner(SceneNode* node, Trace* trace) {
  trace->steps.push_back("first");
  node->SetActive(false);  // stops this routine while it runs
  trace->steps.push_back("still in first step");
  // The stopped routine gets this far and no further: it is dropped at its next wait, even one of
  // zero length.
  co_await WaitSeconds{0.0};
  trace->steps.push_back("never");
}

// The members are initialised in the order they are declared, so `scene` must stay first: the
// service, node and owner below are made from it.
class RoutineTest : public ::testing::Test {
 protected:
  void SetUp() override { scene.RunCreationSteps(); }
  void Frames(int n, float dt = 1.f / 60.f) {
    for (int i = 0; i < n; ++i) scene.Frame(dt);
  }

  Scene scene;
  RoutineService& routines = scene.AddService<RoutineService>();
  SceneNode& node = scene.CreateNode("n");
  Owner& owner = node.AddComponent<Owner>();
  Trace trace;
  bool destroyed = false;
};

}  // namespace

// At 1/60 s a frame, 0.5 s is 30 frames and 0.25 s is 15. Each wait is checked one frame early and
// then on the exact frame.
TEST_F(RoutineTest, FirstStepRunsAtOnceThenWaitsInFramesOfGameTime) {
  Frames(1);
  RoutineHandle h = routines.Start(owner, Steps(&scene, &trace, {0.5, 0.25}, &destroyed));
  EXPECT_EQ(trace.steps, std::vector<std::string>{"step0"});
  EXPECT_TRUE(h.IsRunning());
  EXPECT_TRUE(static_cast<bool>(h));
  Frames(29);
  EXPECT_EQ(trace.steps.size(), 1u) << "29 frames at 1/60 are less than 0.5 s";
  Frames(1);
  ASSERT_EQ(trace.steps.size(), 2u);
  Frames(14);
  EXPECT_EQ(trace.steps.size(), 2u);
  Frames(1);
  EXPECT_EQ(trace.steps, (std::vector<std::string>{"step0", "step1", "end"}));
  EXPECT_EQ(trace.frames[2] - trace.frames[1], 15);
  EXPECT_FALSE(h.IsRunning());
  EXPECT_TRUE(destroyed);
  EXPECT_EQ(routines.RunningCount(), 0);
}

// Two zero waits take two frames: step0 runs in Start(), step1 in the first frame and "end" in the
// second. A zero wait does not carry on within the same frame.
TEST_F(RoutineTest, AZeroWaitResumesInTheNextFrame) {
  routines.Start(owner, Steps(&scene, &trace, {0.0, 0.0}, &destroyed));
  Frames(1);
  EXPECT_EQ(trace.steps.size(), 2u);
  Frames(1);
  EXPECT_EQ(trace.steps.size(), 3u);
}

TEST_F(RoutineTest, TimeScaleZeroFreezesWaits) {
  routines.Start(owner, Steps(&scene, &trace, {0.1}, &destroyed));
  scene.Time().SetTimeScale(0.f);
  // A hundred frozen frames add nothing to the wait, so the full 0.1 s is still ahead when time
  // runs again.
  Frames(100);
  EXPECT_EQ(trace.steps.size(), 1u);
  scene.Time().SetTimeScale(2.f);
  Frames(2);  // 2 frames of 1/30 s game time
  EXPECT_EQ(trace.steps.size(), 1u);
  Frames(1);
  EXPECT_EQ(trace.steps.size(), 2u);
}

TEST_F(RoutineTest, ARoutineThatEndsInItsFirstStepReturnsANonRunningHandle) {
  RoutineHandle h = routines.Start(owner, Steps(&scene, &trace, {}, &destroyed));
  EXPECT_EQ(trace.steps, std::vector<std::string>{"end"});
  EXPECT_FALSE(h.IsRunning());
  EXPECT_TRUE(destroyed);
  EXPECT_EQ(routines.RunningCount(), 0);
  // Stopping an ended routine, or a default handle that never had one, does nothing, whether
  // through the handle or the service.
  h.Stop();  // nothing to stop
  routines.Stop(h);
  routines.Stop(RoutineHandle{});
  RoutineHandle{}.Stop();
}

TEST_F(RoutineTest, StopThroughTheHandleDestroysTheFrame) {
  RoutineHandle h = routines.Start(owner, Steps(&scene, &trace, {0.1, 0.1}, &destroyed));
  h.Stop();
  EXPECT_FALSE(h.IsRunning());
  // No frame has run since Stop(), so the locals are destroyed right there and not at the next
  // update.
  EXPECT_TRUE(destroyed);
  Frames(30);
  EXPECT_EQ(trace.steps, std::vector<std::string>{"step0"});
  h.Stop();
}

TEST_F(RoutineTest, OwnerDeactivatedDisabledOrDestroyedStopsItsRoutines) {
  // Each routine gets its own flag and trace, so one that survived could not hide behind the
  // others.
  bool d1 = false, d2 = false, d3 = false;
  Trace t1, t2, t3;
  auto& other = scene.CreateNode("other").AddComponent<Owner>();
  auto& third = scene.CreateNode("third").AddComponent<Owner>();
  RoutineHandle a = routines.Start(owner, Steps(&scene, &t1, {0.1, 0.1}, &d1));
  RoutineHandle b = routines.Start(other, Steps(&scene, &t2, {0.1, 0.1}, &d2));
  RoutineHandle c = routines.Start(third, Steps(&scene, &t3, {0.1, 0.1}, &d3));
  node.SetActive(false);
  other.SetEnabled(false);
  scene.Destroy(third.Node());
  Frames(1);  // the destroy takes effect at the end of this frame, before any wait is over
  EXPECT_FALSE(a.IsRunning());
  EXPECT_FALSE(b.IsRunning());
  EXPECT_FALSE(c.IsRunning());
  EXPECT_TRUE(d1 && d2 && d3);
  Frames(30);
  // One "step0" from each of the three routines, and nothing after they were stopped.
  EXPECT_EQ(t1.steps.size() + t2.steps.size() + t3.steps.size(), 3u);

  // An inactive owner cannot start one.
  LogCapture log;
  RoutineHandle late = routines.Start(owner, Steps(&scene, &t1, {0.1}, &d1));
  EXPECT_FALSE(late.IsRunning());
  EXPECT_EQ(log.Count(LogLevel::Error, "'n'"), 1);
  // `t1` still holds only its old step, so the refused routine did not run even its first step.
  EXPECT_EQ(t1.steps.size(), 1u);
}

TEST_F(RoutineTest, DeactivatingTheOwnerFromInsideTheFirstStepIsSafe) {
  RoutineHandle h = routines.Start(owner, DeactivatesOwner(&node, &trace));
  EXPECT_FALSE(h.IsRunning());
  Frames(3);
  EXPECT_EQ(trace.steps, (std::vector<std::string>{"first", "still in first step"}));
}

TEST_F(RoutineTest, StoppingFromInsideItselfOrFromAnotherRoutineIsSafe) {
  RoutineHandle self;
  self = routines.Start(owner, StopsItself(&self, &trace, &destroyed));
  // The first wait ends after about 6 frames and the second would last until about frame 12, so it
  // is `destroyed` that shows the routine ended at its second wait.
  Frames(10);
  EXPECT_EQ(trace.steps, std::vector<std::string>{"after stop"});
  EXPECT_TRUE(destroyed);
  EXPECT_FALSE(self.IsRunning());

  Trace victimTrace, killerTrace;
  bool victimGone = false;
  RoutineHandle victim = routines.Start(owner, Steps(&scene, &victimTrace, {0.1, 0.1}, &victimGone));
  // Started after the victim, which gives the victim its turn first in the frame where both wake.
  routines.Start(owner, StopsOther(&victim, &killerTrace));
  Frames(10);  // both wake in the same frame: the victim runs first, then is stopped
  // Goes past 0.2 s, where the victim would have written "end" had it lived on.
  Frames(10);
  EXPECT_EQ(killerTrace.steps, std::vector<std::string>{"stopped other"});
  EXPECT_EQ(victimTrace.steps, (std::vector<std::string>{"step0", "step1"}));
  EXPECT_TRUE(victimGone);
  EXPECT_EQ(routines.RunningCount(), 0);
}

TEST_F(RoutineTest, AnExceptionIsLoggedAndEndsOnlyThatRoutine) {
  LogCapture log;
  Trace other;
  RoutineHandle bad = routines.Start(owner, Throws(&trace));
  RoutineHandle good = routines.Start(owner, Steps(&scene, &other, {0.1, 0.1}, &destroyed));
  // Seven frames are about 0.117 s, just past the first wait of both routines. The good one was
  // started second, so it still gets its turn after the exception.
  Frames(7);
  EXPECT_EQ(log.Count(LogLevel::Error, "routine exploded"), 1);
  EXPECT_FALSE(bad.IsRunning());
  EXPECT_TRUE(good.IsRunning());
  EXPECT_EQ(other.steps.size(), 2u);
  Frames(7);
  EXPECT_EQ(other.steps.size(), 3u);
}

TEST_F(RoutineTest, SceneTeardownDestroysSuspendedFrames) {
  // Declared outside the block because the guard writes to it while `local` is being destroyed.
  bool gone = false;
  {
    Scene local;
    auto& c = local.CreateNode("x").AddComponent<Owner>();
    local.RunCreationSteps();
    Trace t;
    local.AddService<RoutineService>().Start(c, Steps(&local, &t, {5.0}, &gone));
    local.Frame(0.1f);
    EXPECT_FALSE(gone);
  }
  EXPECT_TRUE(gone);
}
