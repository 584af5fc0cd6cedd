// The screen arrangements of the game scene, authored in <assets>/layout/ScreenLayout.json:
// one for portrait screens, one for landscape ones (wider than tall). Each gives the UI
// layers' reference resolution, the placement of the UI elements that move with the shape
// of the screen, and the cameras (where they stand, which part of the screen they draw,
// the inset camera of a split screen). Elements and cameras are named by their node path
// from the top of the scene ("Hud/BuyDetailButton", "World/Main Camera").
//
//   {"portrait": {"referenceResolution": [540, 960],
//                 "cameras": {"World/Main Camera": {"position": [0, 3.4, -7.5], ...}},
//                 "rects": {"Hud/TapArea": {"anchorMin": [0, 0.4], "anchorMax": [1, 0.92]},
//                           "Hud/Money": {"anchor": [0, 1], "position": [16, -38]}, ...}},
//    "landscape": {...}}
//
// A rect with "anchor" is anchored at that point of its canvas and "position" is measured
// from it; one with "anchorMin"/"anchorMax" covers that share of the canvas, moved in by
// "offsetMin"/"offsetMax"; one with neither is placed by "position" from its parent. "size"
// and "pivot" are optional. A camera may set "active", "position", "euler", "fieldOfView",
// "viewport" ([x0, y0, x1, y1], shares of the screen), "lensShift" ([x, y], where the camera's
// axis meets its viewport, -1 to 1 across it), "subject" ([x0, y0, z0, x1, y1, z1], the
// world box an inset camera shows) and "minAspect" (the narrowest viewport, width over height,
// the field of view is authored for: on a narrower one the vertical field of view widens so
// that as much of the world shows across as at that aspect; taller phones then see more above
// and below, never less at the sides). A member one arrangement sets and the other does not
// goes back to its value as the scene built it when the other arrangement takes over, so any
// sequence of turns ends on the screen a fresh start gives. A missing file, a malformed value
// or an unknown member stops start-up with a message naming the file and the entry.
#pragma once

#include "engine/core/Math.h"
#include "engine/view/SceneCamera.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace scenes {

struct RectPlacement {
  std::optional<engine::Vec2> anchor;
  std::optional<engine::Vec2> anchorMin, anchorMax;
  engine::Vec2 offsetMin{0.f}, offsetMax{0.f};
  std::optional<engine::Vec2> position;
  std::optional<engine::Vec2> size;
  std::optional<engine::Vec2> pivot;
};

struct CameraPlacement {
  std::optional<bool> active;
  std::optional<engine::Vec3> position;
  std::optional<engine::Vec3> euler;
  std::optional<float> fieldOfView;
  std::optional<engine::CameraViewport> viewport;
  std::optional<engine::Vec2> lensShift;
  std::optional<engine::WorldBounds> subject;
  std::optional<float> minAspect;
};

struct ScreenArrangement {
  engine::Vec2 referenceResolution{540.f, 960.f};
  std::vector<std::pair<std::string, CameraPlacement>> cameras;
  std::vector<std::pair<std::string, RectPlacement>> rects;

  // The placement of the element at `path`, or null.
  const RectPlacement* Rect(std::string_view path) const;
};

struct ScreenLayout {
  ScreenArrangement portrait;
  ScreenArrangement landscape;

  // The arrangement for a screen of `size` pixels: landscape when it is wider than tall.
  const ScreenArrangement& For(engine::Vec2 size) const { return size.x > size.y ? landscape : portrait; }

  static std::filesystem::path PathIn(const std::filesystem::path& assetsDir);
  // Throws PersistentStorage::ConfigError naming the file and the entry at fault.
  static ScreenLayout Load(const std::filesystem::path& assetsDir);
  static ScreenLayout FromText(std::string_view text, std::string_view source);
};

}  // namespace scenes
