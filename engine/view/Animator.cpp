#include "engine/view/Animator.h"

#include "engine/core/SceneNode.h"

namespace engine {

void Animator::SetTrigger(const std::string& name) {
  ++counts_[name];
  auto it = clips.find(name);
  if (it == clips.end()) return;
  // The rest pose is wherever the node stands now (it may have been moved since the last
  // clip); during a clip it is still the pose the clip started from.
  if (!playing_) {
    basePosition_ = Node().LocalPosition();
    baseScale_ = Node().LocalScale();
  }
  clip_ = it->second;
  playing_ = true;
  elapsed_ = 0.f;
}

int Animator::TriggerCount(const std::string& name) const {
  auto it = counts_.find(name);
  return it == counts_.end() ? 0 : it->second;
}

void Animator::OnUpdate(float deltaTime) {
  if (!playing_) return;
  elapsed_ += deltaTime;
  const float t = clip_.duration > 0.f ? elapsed_ / clip_.duration : 1.f;
  if (t >= 1.f) {
    Finish();
    return;
  }
  // Sharp attack, soft release.
  const float k = t < 0.2f ? t / 0.2f : 1.f - (t - 0.2f) / 0.8f;
  Node().SetLocalPosition(basePosition_ + clip_.positionOffset * k);
  Node().SetLocalScale(baseScale_ + clip_.scaleOffset * k);
}

void Animator::OnDisable() {
  if (playing_) Finish();
}

void Animator::Finish() {
  Node().SetLocalPosition(basePosition_);
  Node().SetLocalScale(baseScale_);
  playing_ = false;
}

}  // namespace engine
