#include "engine/view/Animator.h"

#include "engine/core/SceneNode.h"

#include <cmath>

namespace engine {

void Animator::SetTrigger(const std::string& name) {
  ++counts_[name];
  auto it = clips.find(name);
  if (it == clips.end()) return;
  if (!hasBase_) {
    basePosition_ = Node().LocalPosition();
    baseScale_ = Node().LocalScale();
    hasBase_ = true;
  }
  playing_ = &it->second;
  elapsed_ = 0.f;
}

int Animator::TriggerCount(const std::string& name) const {
  auto it = counts_.find(name);
  return it == counts_.end() ? 0 : it->second;
}

void Animator::OnStart() {
  basePosition_ = Node().LocalPosition();
  baseScale_ = Node().LocalScale();
  hasBase_ = true;
}

void Animator::OnUpdate(float deltaTime) {
  if (!playing_) return;
  elapsed_ += deltaTime;
  const float t = playing_->duration > 0.f ? elapsed_ / playing_->duration : 1.f;
  if (t >= 1.f) {
    Node().SetLocalPosition(basePosition_);
    Node().SetLocalScale(baseScale_);
    playing_ = nullptr;
    return;
  }
  // Sharp attack, soft release.
  const float k = t < 0.2f ? t / 0.2f : 1.f - (t - 0.2f) / 0.8f;
  Node().SetLocalPosition(basePosition_ + playing_->positionOffset * k);
  Node().SetLocalScale(baseScale_ + playing_->scaleOffset * k);
}

}  // namespace engine
