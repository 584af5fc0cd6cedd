// Finger gestures spread over frames, the way a touch screen delivers them: a click is a
// press and a release in one frame; a drag is a press, several moves on the following frames
// and a release. Feed() hands the events due this frame to the scene's pointer router (and
// keys to its keyboard); call it once before each Scene::Frame. Points are looked up when
// their event is sent, so a drag towards a moving object (the weapon on the shaking car)
// ends where that object is at the release.
#pragma once

#include "engine/core/Math.h"
#include "engine/platform/Keyboard.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>

namespace engine {
class Scene;
}

namespace scenes {

class PointerGestures {
 public:
  using PointFn = std::function<std::optional<engine::Vec2>()>;

  explicit PointerGestures(engine::Scene& scene) : scene_(scene) {}

  // A press and a release at `at`. Nothing happens when `at` has no point when it is due.
  void Click(PointFn at);
  // Press at `from`, `moves` moves towards `to` on the following frames, release at `to` on
  // the frame after. A drag whose start has no point is dropped; one whose end has none is
  // released where the finger last was.
  void Drag(PointFn from, PointFn to, int moves = 6);
  void Key(engine::Key key);
  // Frames with no input before the next gesture.
  void Wait(int64_t frames);

  void Feed();
  // True when every queued gesture has been sent.
  bool Idle() const { return frames_.empty(); }
  // The next frame to feed sends no input (a wait, or nothing queued).
  bool NextIsWait() const { return frames_.empty() || !frames_.front().events; }
  // Frames until the queued gestures are all sent.
  int64_t PendingFrames() const;
  void Clear() { frames_.clear(); }

 private:
  // The events of one frame, or `frames` frames without input (a wait costs one entry
  // however long it is).
  struct Step {
    std::function<void()> events;
    int64_t frames = 1;
  };
  engine::Scene& scene_;
  std::deque<Step> frames_;
};

}  // namespace scenes
