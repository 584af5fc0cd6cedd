// Puts the scene's screen arrangement (ScreenLayout) in place for the shape of the screen:
// once when bound, and again whenever the screen size changes (a resized window, a turned
// phone, a browser tab), at the change itself, so that the next hit test and the next frame
// already see the new arrangement.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "scenes/ScreenLayout.h"

#include <string>
#include <vector>

namespace engine {
class Canvas;
class SceneCamera;
class SceneNode;
class UIRect;
}  // namespace engine

namespace scenes {

class ScreenLayoutSwitch : public engine::Component {
 public:
  // Finds every element and camera both arrangements name (a path that is not in the scene,
  // or names a node without a rect or a camera, throws ConfigError naming it) and applies the
  // arrangement of the current screen.
  void Bind(ScreenLayout layout, const std::string& source);

  const ScreenLayout& Layout() const { return layout_; }
  // The arrangement in place now.
  const ScreenArrangement& Current() const;

 private:
  // A rect's members that an arrangement may set, as the scene built them.
  struct RectState {
    engine::Vec2 size{0.f}, pivot{0.f};
    bool anchored = false, anchorBox = false;
    engine::Vec2 anchor{0.f}, anchoredPosition{0.f};
    engine::Vec2 anchorMin{0.f}, anchorMax{0.f}, offsetMin{0.f}, offsetMax{0.f};
    engine::Vec3 localPosition{0.f};
  };
  // One element or camera with its placement in each arrangement (null where one does not
  // name it) and what it was before any arrangement touched it.
  struct BoundRect {
    engine::Handle<engine::UIRect> rect;
    const RectPlacement* portrait = nullptr;
    const RectPlacement* landscape = nullptr;
    RectState built;
  };
  struct BoundCamera {
    engine::Handle<engine::SceneCamera> camera;
    const CameraPlacement* portrait = nullptr;
    const CameraPlacement* landscape = nullptr;
    CameraPlacement built;  // every member set
  };

  void OnScreenSizeChanged(engine::Vec2 size);
  void Apply(const ScreenArrangement& arrangement, bool landscape, engine::Vec2 screen);
  void Resolve(const ScreenArrangement& arrangement, const std::string& source, const char* which, bool landscape);

  ScreenLayout layout_;
  std::vector<BoundRect> rects_;
  std::vector<BoundCamera> cameras_;
  std::vector<engine::Handle<engine::Canvas>> canvases_;
};

// The node at `path` ("Hud/TopBar": a top-level node, then children by name), or null.
engine::SceneNode* FindNodeByPath(engine::Scene& scene, std::string_view path);
// The path FindNodeByPath takes to `node`.
std::string NodePath(engine::Scene& scene, const engine::SceneNode& node);

}  // namespace scenes
