// Numbers the workshop content and the tutorial content share: where the box panel, its
// entries and its close button sit on the overlay, so the tutorial's points land on them.
// Reference pixels of the 540 x 960 screen, origin bottom-left.
#pragma once

#include "engine/core/Math.h"

namespace scenes::workshop {

// The panel card, anchored to the bottom centre of the overlay, over the workshop band.
inline const engine::Vec2 kPanelAnchor{0.5f, 0.f};
inline const engine::Vec2 kPanelCenter{0.f, 208.f};  // offset from the anchor
inline const engine::Vec2 kPanelSize{500.f, 372.f};
// Entries: rows of four below the title, placed by sibling index (display order).
inline constexpr int kEntryColumns = 4;
inline const engine::Vec2 kEntryPitch{112.f, 104.f};
inline const engine::Vec2 kEntrySize{96.f, 92.f};
inline const engine::Vec2 kFirstEntryOffset{-168.f, 72.f};  // from the panel centre
// The close button in the top right corner of the card.
inline const engine::Vec2 kCloseOffset{kPanelSize.x * 0.5f - 40.f, kPanelSize.y * 0.5f - 38.f};
inline const engine::Vec2 kCloseSize{60.f, 60.f};

// Screen offsets from the overlay's anchor of the two points the box lesson points at.
inline engine::Vec2 FirstEntryPoint() { return kPanelCenter + kFirstEntryOffset; }
inline engine::Vec2 ClosePoint() { return kPanelCenter + kCloseOffset; }

}  // namespace scenes::workshop
