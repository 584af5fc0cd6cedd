// Turns raw pointer input into UI and world events, as a player expects:
//  - UI in front of the world; among UI, the topmost element (highest canvas sortOrder, then
//    the one drawn last) that is a raycast target and whose node is active;
//  - a click is a press and a release over the same element, delivered to the nearest
//    IPointerClickHandler on the element or its ancestors; a non-interactable button takes
//    the click and ignores it;
//  - a press that starts on a world object (camera ray against every layer, 1000 units)
//    and moves further than dragThreshold pixels becomes a drag: begin-drag, drag for each
//    move, end-drag on release, all to the drag handlers of that object or its ancestors;
//    a world press released without dragging is a click on that object.
// Input is queued by the platform at any time and routed in the Input stage of the frame.
#pragma once

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/SceneService.h"
#include "engine/physics/PhysicsLayerMask.h"
#include "engine/ui/PointerEvent.h"

#include <memory>
#include <string>

namespace engine {

class Scene;
class SceneNode;
class TextInputField;

class PointerRouter : public SceneService {
 public:
  explicit PointerRouter(Scene& scene);
  ~PointerRouter() override;

  float dragThreshold = 8.f;  // pixels
  PhysicsLayerMask worldMask = PhysicsLayerMask::All();

  void PointerDown(Vec2 position, int pointerId = 0);
  void PointerMove(Vec2 position, int pointerId = 0);
  void PointerUp(Vec2 position, int pointerId = 0);
  // Text typed while a text field has the focus.
  void TypeText(const std::string& utf8);
  void Backspace();
  void Submit();

  // The UI node a press at `position` would hit now, or null.
  SceneNode* HitUI(Vec2 position);
  // The world node a press at `position` would hit now, or null.
  SceneNode* HitWorld(Vec2 position);
  TextInputField* FocusedField() const;

  void OnStage(FrameStage stage, float dt) override;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine
