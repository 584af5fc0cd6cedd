// Keys that went down during the frame. The platform presses keys as they arrive; the
// list is cleared at the end of each frame.
#pragma once

#include "engine/core/SceneService.h"

#include <set>

namespace engine {

class Scene;

enum class Key { Q, W, E, R, Escape, Return, Backspace, Space };

class Keyboard : public SceneService {
 public:
  explicit Keyboard(Scene&) {}
  void Press(Key key) { down_.insert(key); }
  bool WasPressedThisFrame(Key key) const { return down_.count(key) > 0; }
  void OnStage(FrameStage stage, float) override {
    if (stage == FrameStage::EndOfFrame) down_.clear();
  }
  FrameStages Stages() const override { return StageBit(FrameStage::EndOfFrame); }

 private:
  std::set<Key> down_;
};

}  // namespace engine
