#include "game/ui/EnemyHorizonView.h"

#include "engine/core/SceneNode.h"

#include <algorithm>

namespace Plugins::Code::UI {

void EnemyHorizonView::OnCreate() {
  // Templates are made at the spawn point.
  _spawn = Node().Position();
  _scale = Node().LocalScale();
  OnUpdate(0.f);
}

void EnemyHorizonView::OnUpdate(float) {
  const float share = growDistance > 0.f ? std::clamp(glm::distance(Node().Position(), _spawn) / growDistance, 0.f, 1.f) : 1.f;
  // Smooth at both ends: no jolt as it appears or reaches its full size.
  const float eased = share * share * (3.f - 2.f * share);
  const engine::Vec3 scale = _scale * std::max(eased, 1e-3f);
  if (Node().LocalScale() != scale) Node().SetLocalScale(scale);
}

}  // namespace Plugins::Code::UI
