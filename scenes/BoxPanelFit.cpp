/*
 * Runs every update but writes to the label or the card only when a count differs from the one
 * last applied. Both remembered counts start at the largest size_t, so the first update sets both
 * up.
 */
#include "scenes/BoxPanelFit.h"

#include "engine/core/SceneNode.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UIRect.h"
#include "game/base/NumberFormat.h"
#include "game/ui/DetailBoxView.h"

#include <algorithm>
#include <cstdint>

namespace scenes {

// Rounds up to whole rows: 7 entries in 4 columns give (7 + 3) / 4 = 2 rows, so 76 + 2 * 100 + 20
// = 296 with the default measures, capped at the panel's height. Zero entries still count as one
// row.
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
  // The counts are unsigned, so the comparison keeps the subtraction from wrapping round.
  const size_t waiting = box->EntryCount() > shown ? box->EntryCount() - shown : 0;
  if (engine::TextLabel* label = more.Get(); label && waiting != _waiting) {
    _waiting = waiting;
    label->Node().SetActive(waiting > 0);
    if (waiting > 0) label->SetText(Plugins::Code::UI::NumberFormat::Format(moreText, static_cast<int>(std::min<size_t>(waiting, INT32_MAX))));
  }
  if (shown == _fitted) return;
  _fitted = shown;
  const float height = CardHeight(shown);
  rect->size = {panelSize.x, height};
  // Hung from the panel's top edge.
  engine::Vec3 at = rect->Node().LocalPosition();
  // Half the lost height moves the centre up: a 296 card in a 396 panel sits at 50, its top still
  // at 198.
  at.y = (panelSize.y - height) * 0.5f;
  rect->Node().SetLocalPosition(at);
}

}  // namespace scenes
