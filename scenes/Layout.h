// Shared numbers of the game scene's world layout: which screen band of the portrait
// reference shows what, and where the road, the car, the merge board and the detail box lie
// in the world. Builders of every scenes/*Content.cpp read these instead of inventing their
// own, so the road view, the workshop and the UI line up. Where the cameras stand and where
// the UI elements go on portrait and landscape screens is authored in
// assets/layout/ScreenLayout.json (ScreenLayout). Checked by projecting through the camera
// (tests/scenes).
//
// One perspective camera shows both halves of the screen (portrait 540 x 960 reference):
//   - the top bar, the upper ~8% (UI only: money, level badges);
//   - the road view, the band below it: the car at the world origin facing +z sits in the
//     lower third of the band, the enemy range (z 3..12) in its upper half, the horizon just
//     under the top bar;
//   - the workshop, the lower 40%: a table top at height kTableTop just in front of the
//     camera (z about -6..-3.6), with the board on it seen from above at an angle, the detail
//     box to its right and the buy button (screen UI) below it.
// The table hides the road that slides under it; the car is farther away and higher on the
// screen, so nothing of the workshop covers it.
#pragma once

#include "engine/core/Math.h"
#include "engine/view/SceneCamera.h"

namespace scenes::layout {

// --- screen (reference pixels, origin bottom-left, y up) ----------------------------------
inline constexpr float kScreenWidth = 540.f;
inline constexpr float kScreenHeight = 960.f;
inline constexpr float kTopBarHeight = 76.f;                             // ~8%
inline constexpr float kWorkshopTop = 384.f;                             // lower 40%
inline constexpr float kRoadViewBottom = kWorkshopTop;                   // road view band:
inline constexpr float kRoadViewTop = kScreenHeight - kTopBarHeight;     //   384 .. 884
// The buy button's size: wide and thumb-sized. Where it and every other element of the
// UI layers go on a portrait or a landscape screen is authored in assets/layout.
inline const engine::Vec2 kBuyButtonSize{300.f, 76.f};

// --- camera --------------------------------------------------------------------------------
// The main camera stands behind and above the car, pitched down, looking along +z (its pose
// and field of view per screen shape are in assets/layout).
inline constexpr float kCameraNearClip = 0.1f;
inline constexpr float kCameraFarClip = 300.f;

// --- road and car ---------------------------------------------------------------------------
inline const engine::Vec3 kCarPosition{0.f, 0.f, 0.f};  // on the road surface (y 0), facing +z
inline constexpr float kRoadWidth = 4.4f;                // fits the view at the car (x -2.2..2.2)
inline constexpr float kEnemyMinZ = 3.f;                 // overtake range in front of the car
inline constexpr float kEnemyMaxZ = 12.f;

// --- workshop (world) -----------------------------------------------------------------------
inline constexpr float kTableTop = 1.f;  // height of the table top the board lies on
inline constexpr int kBoardColumns = 4;  // cells along x
inline constexpr int kBoardRows = 3;     // cells along z (row 0 nearest the camera)
inline constexpr float kCellSize = 0.34f;
// World position of the board node: the corner of cell (0, 0, 0) nearest the camera on the
// left. With CellLayout cellSize (kCellSize, 0, kCellSize) on this node (y 0: every cell
// centre lies on the table top), cell (x, 0, z) has its centre at
// kBoardOrigin + ((x + 0.5) * kCellSize, 0, (z + 0.5) * kCellSize).
inline const engine::Vec3 kBoardOrigin{-0.86f, kTableTop, -5.2f};
inline const engine::Vec3 kBoardCellSize{kCellSize, 0.f, kCellSize};
// The table top (a flat box whose top face is at kTableTop) covering the workshop view, and
// the drag surface details slide on: the same plane, wider than the board, so a drag off the
// board still has a point under the finger.
inline const engine::Vec3 kTableCenter{0.f, kTableTop - 0.05f, -4.8f};
inline const engine::Vec3 kTableSize{4.f, 0.1f, 2.6f};
// A point of the drag surface in front of the board, outside every cell (a drag "off" the
// board), above the buy button on screen.
inline const engine::Vec3 kOffBoardPoint{-0.2f, kTableTop, -5.38f};
// The detail box, standing on the table right of the board, level with its middle row.
inline const engine::Vec3 kBoxPosition{0.7f, kTableTop, -4.69f};  // bottom centre
inline const engine::Vec3 kBoxSize{0.32f, 0.26f, 0.32f};
// Everything of the workshop lies inside this box of the world (the table's top and what
// stands on it, a dragged detail included); nothing else does. On a split screen the
// workshop's own camera shows exactly this.
inline const engine::WorldBounds kWorkshopBounds{{-2.2f, 0.5f, -6.3f}, {2.2f, 2.5f, -3.3f}};

}  // namespace scenes::layout
