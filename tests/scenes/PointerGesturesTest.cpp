#include "scenes/PointerGestures.h"

#include "engine/core/Scene.h"

#include <gtest/gtest.h>

#include <climits>

namespace scenes {
namespace {

// A wait is one queued entry however long it is: `wait 2147483647` in a script once took a
// queued function per frame (tens of gigabytes).
TEST(PointerGestures, AWaitOfAnyLengthIsOneEntryCountedDown) {
  engine::Scene scene;
  PointerGestures gestures(scene);
  gestures.Wait(INT_MAX);
  gestures.Key(engine::Key::Q);
  EXPECT_EQ(gestures.PendingFrames(), int64_t{INT_MAX} + 1);
  EXPECT_TRUE(gestures.NextIsWait());
  gestures.Feed();
  EXPECT_EQ(gestures.PendingFrames(), int64_t{INT_MAX});
  gestures.Clear();
  gestures.Wait(2);
  gestures.Wait(0);  // nothing to wait
  gestures.Feed();
  EXPECT_FALSE(gestures.Idle());
  gestures.Feed();
  EXPECT_TRUE(gestures.Idle());
}

}  // namespace
}  // namespace scenes
