#include "scenes/BoxPanelFit.h"

#include "engine/core/SceneNode.h"
#include "engine/ui/UIRect.h"
#include "game/ui/DetailBoxView.h"

#include <algorithm>

namespace scenes {

float BoxPanelFit::CardHeight(size_t entries) const {
  const size_t perRow = static_cast<size_t>(std::max(1, columns));
  const size_t used = std::clamp<size_t>((entries + perRow - 1) / perRow, 1, static_cast<size_t>(std::max(1, rows)));
  return std::min(panelSize.y, header + rowPitch * static_cast<float>(used) + padding);
}

void BoxPanelFit::OnUpdate(float) {
  Plugins::Code::UI::DetailBoxView* box = view.Get();
  engine::UIRect* rect = card.Get();
  if (!box || !rect) return;
  const size_t shown = box->ShownCount();
  if (shown == _fitted) return;
  _fitted = shown;
  const float height = CardHeight(shown);
  rect->size = {panelSize.x, height};
  // Hung from the panel's top edge.
  engine::Vec3 at = rect->Node().LocalPosition();
  at.y = (panelSize.y - height) * 0.5f;
  rect->Node().SetLocalPosition(at);
}

}  // namespace scenes
