// Numbers of the box panel's card: where its entries and its close button sit on it, in
// reference pixels from its centre. The tutorial's two points on the panel (the first entry,
// the close button) are placed by the screen layout at the same offsets from the card.
#pragma once

#include "engine/core/Math.h"

namespace scenes::workshop {

// The panel card (placed over the workshop by the screen layout, assets/layout).
inline const engine::Vec2 kPanelSize{500.f, 372.f};
// Entries: rows of four below the title, placed by sibling index (display order).
inline constexpr int kEntryColumns = 4;
// Rows the card has room for; entries past them wait, hidden, until entries before them go.
inline constexpr int kEntryRows = 3;
inline const engine::Vec2 kEntryPitch{112.f, 104.f};
inline const engine::Vec2 kEntrySize{96.f, 92.f};
inline const engine::Vec2 kFirstEntryOffset{-168.f, 72.f};  // from the panel centre
// The close button in the top right corner of the card.
inline const engine::Vec2 kCloseOffset{kPanelSize.x * 0.5f - 46.f, kPanelSize.y * 0.5f - 44.f};
inline const engine::Vec2 kCloseSize{72.f, 72.f};  // a touch target of its own

}  // namespace scenes::workshop
