// Plays a parsed script on a running game scene: each action becomes finger gestures at the
// points the camera projects for its target, one action after another. A `bonus` action
// waits until the bonus buttons have popped up (the choice comes when an enemy dies, which a
// script cannot time to the frame); every other action is sent as soon as the one before it
// has been sent completely.
#pragma once

#include "app/Script.h"
#include "scenes/GameSceneProbe.h"
#include "scenes/PointerGestures.h"

#include <cstddef>
#include <memory>

namespace app {

class ScriptPlayer {
 public:
  // The script is shared, not copied: a long one is held once.
  ScriptPlayer(std::shared_ptr<const Script> script, scenes::GameSceneProbe& probe, scenes::PointerGestures& gestures);

  // Queues the next gestures when the previous ones are out; call before each frame.
  void Update();
  bool Finished() const { return next_ >= script_->actions.size() && gestures_.Idle(); }
  // A `quit` action was reached (after the gestures before it were sent).
  bool QuitRequested() const { return quit_; }

 private:
  // Queues `action`; false when it must wait (bonus choice not shown yet).
  bool Start(const ScriptAction& action);

  std::shared_ptr<const Script> script_;
  scenes::GameSceneProbe& probe_;
  scenes::PointerGestures& gestures_;
  size_t next_ = 0;
  int64_t started_ = 0;  // repeats of the action at next_ already sent
  bool quit_ = false;
};

}  // namespace app
