// Turns raw pointer input into UI and world events, as a player expects:
//  - UI in front of the world; among UI, the topmost element (highest canvas sortOrder, then
//    the one drawn last) that is a raycast target and whose node is active;
//  - a click is a press and a release over the same element, delivered to the nearest
//    IPointerClickHandler on the element or its ancestors; elements whose nearest handler
//    is the same (a button's label and its background) count as one; a non-interactable
//    button takes the click and ignores it; an element with no handler swallows it;
//  - a press that starts on a world object (camera ray against worldMask, 1000 units)
//    and moves further than dragThreshold pixels becomes a drag: begin-drag, drag for each
//    move, end-drag on release, all to the drag handlers of that object or its ancestors;
//    a world press released without dragging is a click on that object.
// A drag that starts on UI stays with UI: the element's own drag handlers get it, if it has
// any, and a drag there cancels its click; the world sees nothing of it.
// A release away from the last move position moves there first, so a press and a release
// far apart (with no move between) is a drag.
// Input is queued by the platform at any time and routed in the Input stage of the frame, in
// the order it came (several presses and releases per frame are fine). Handlers may destroy
// or deactivate anything: only what is still active and enabled gets the next event.
// A press that does not land on the focused text field ends that field's edit.
#pragma once

#include "engine/core/GameEvent.h"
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
class UIButton;

class PointerRouter : public SceneService {
 public:
  explicit PointerRouter(Scene& scene);
  ~PointerRouter() override;

  // Raised with any button of the scene after its own OnClick listeners ran (an interactable,
  // active button that took a click), for what answers every press alike (a click sound).
  GameEvent<UIButton&> ButtonClicked;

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
  // Called by a text field taking the focus; the field that had it ends its edit.
  void SetFocusedField(TextInputField* field);
  // Events queued and not routed yet.
  size_t PendingCount() const;

  void OnStage(FrameStage stage, float dt) override;
  FrameStages Stages() const override { return StageBit(FrameStage::Input); }

 private:
  struct Impl;
  void RouteDown(Vec2 position, int pointerId);
  void RouteMove(Vec2 position, int pointerId);
  void RouteUp(Vec2 position, int pointerId);
  // Ends a press without a click (a second press of a pointer that never released).
  void Cancel(int pointerId, Vec2 position);
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine
