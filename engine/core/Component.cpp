/*
 * Answers a component's questions about its scene through its node, and passes changes of the
 * enabled flag on to the scene.
 */
#include "engine/core/Component.h"

#include "engine/core/Scene.h"
#include "engine/core/SceneNode.h"

namespace engine {

Scene& Component::GetScene() const { return node_->GetScene(); }

bool Component::IsActiveAndEnabled() const { return enabled_ && node_ && node_->ActiveInHierarchy() && !destroyed_; }

float Component::DeltaTime() const { return GetScene().Time().DeltaTime(); }

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  Scene& scene = GetScene();
  // Until then only the flag is kept, and no enable or disable step runs from here.
  if (!scene.Live() || !created_) return;
  if (enabled && node_->ActiveInHierarchy())
    scene.Enable(*this);
  else if (!enabled && enableCalled_)
    scene.Disable(*this);
}

}  // namespace engine
