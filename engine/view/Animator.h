// Plays short procedural clips on trigger parameters: a trigger named after a clip starts
// it (a recoil punch of position and scale that eases back). Unknown triggers are counted
// and otherwise ignored, as an animator without that parameter would. A clip plays around
// the node's local pose at the moment it is triggered (a trigger during a clip restarts it
// around the same pose) and puts that pose back when it ends or the animator is disabled.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

#include <map>
#include <string>

namespace engine {

class Animator final : public Component {
 public:
  struct PunchClip {
    Vec3 positionOffset{0.f, 0.f, -0.15f};  // local offset at the peak
    Vec3 scaleOffset{0.f};                  // local scale added at the peak
    float duration = 0.12f;
  };

  // Authored clips by trigger name.
  std::map<std::string, PunchClip> clips;

  void SetTrigger(const std::string& name);
  int TriggerCount(const std::string& name) const;

  bool IsPlaying() const { return playing_; }

  void OnUpdate(float deltaTime) override;
  void OnDisable() override;

 private:
  void Finish();
  std::map<std::string, int> counts_;
  PunchClip clip_;  // a copy: the authored map may change while it plays
  bool playing_ = false;
  float elapsed_ = 0.f;
  Vec3 basePosition_{0.f};
  Vec3 baseScale_{1.f};
};

}  // namespace engine
