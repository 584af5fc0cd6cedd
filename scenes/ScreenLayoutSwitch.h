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
  struct BoundRect {
    engine::Handle<engine::UIRect> rect;
    const RectPlacement* placement = nullptr;
  };
  struct BoundCamera {
    engine::Handle<engine::SceneCamera> camera;
    const CameraPlacement* placement = nullptr;
  };
  struct Bound {
    std::vector<BoundRect> rects;
    std::vector<BoundCamera> cameras;
  };

  void OnScreenSizeChanged(engine::Vec2 size);
  void Apply(const ScreenArrangement& arrangement, const Bound& bound);
  Bound Resolve(const ScreenArrangement& arrangement, const std::string& source, const char* which);

  ScreenLayout layout_;
  Bound portrait_, landscape_;
  std::vector<engine::Handle<engine::Canvas>> canvases_;
};

// The node at `path` ("Hud/TopBar": a top-level node, then children by name), or null.
engine::SceneNode* FindNodeByPath(engine::Scene& scene, std::string_view path);

}  // namespace scenes
