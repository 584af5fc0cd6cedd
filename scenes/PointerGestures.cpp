/*
 * Gestures are split into closures on one queue, and each Feed() call serves its front entry, so
 * they play one after another in queued order. The closures hold `this`, so the object must stay
 * in place while they wait.
 */
#include "scenes/PointerGestures.h"

#include "engine/core/Scene.h"
#include "engine/ui/PointerRouter.h"

#include <glm/common.hpp>

namespace scenes {

void PointerGestures::Click(PointFn at) {
  frames_.push_back({[this, at = std::move(at)] {
    if (auto p = at()) {
      auto& router = scene_.Service<engine::PointerRouter>();
      router.PointerDown(*p);
      router.PointerUp(*p);
    }
  }});
}

void PointerGestures::Drag(PointFn from, PointFn to, int moves) {
  struct State {
    engine::Vec2 start{0.f};
    engine::Vec2 last{0.f};
    bool pressed = false;
  };
  // Shared by the drag's closures; without a press, the later ones send nothing but still take
  // their frames.
  auto state = std::make_shared<State>();
  if (moves < 1) moves = 1;
  frames_.push_back({[this, state, from = std::move(from)] {
    if (auto p = from()) {
      state->start = state->last = *p;
      state->pressed = true;
      scene_.Service<engine::PointerRouter>().PointerDown(*p);
    }
  }});
  for (int i = 1; i <= moves; ++i) {
    frames_.push_back({[this, state, to, i, moves] {
      if (!state->pressed) return;
      if (auto end = to()) {
        // With 4 moves t is 0.25, 0.5, 0.75, 1, so the last move reaches the target before the
        // release.
        const float t = static_cast<float>(i) / static_cast<float>(moves);
        state->last = glm::mix(state->start, *end, t);
      }
      scene_.Service<engine::PointerRouter>().PointerMove(state->last);
    }});
  }
  frames_.push_back({[this, state, to = std::move(to)] {
    if (!state->pressed) return;
    if (auto end = to()) state->last = *end;
    scene_.Service<engine::PointerRouter>().PointerUp(state->last);
  }});
}

void PointerGestures::Key(engine::Key key) {
  frames_.push_back({[this, key] { scene_.Service<engine::Keyboard>().Press(key); }});
}

void PointerGestures::Wait(int64_t frames) {
  if (frames > 0) frames_.push_back({nullptr, frames});
}

int64_t PointerGestures::PendingFrames() const {
  int64_t total = 0;
  for (const Step& step : frames_) total += step.frames;
  return total;
}

void PointerGestures::Feed() {
  if (frames_.empty()) return;
  Step& step = frames_.front();
  if (step.events) {
    // Taken out and popped before the call, because the closure may change the queue that owned
    // it.
    auto events = std::move(step.events);
    frames_.pop_front();
    events();  // may queue more
    return;
  }
  // A wait of 3 leaves the queue on its third call.
  if (--step.frames <= 0) frames_.pop_front();
}

}  // namespace scenes
