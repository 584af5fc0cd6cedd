/*
 * Turns pointer events into a pressed state and click events, and shows the state by writing
 * StateColor into the target image's tint. The tint is only written by Refresh and when a target
 * is replaced, so assigning a colour field directly shows at the next state change.
 */
#include "engine/ui/UIButton.h"

#include "engine/core/Scene.h"
#include "engine/core/SceneNode.h"
#include "engine/ui/PointerRouter.h"
#include "engine/ui/UIImage.h"

namespace engine {

void UIButton::SetInteractable(bool value) {
  interactable_ = value;
  // Disabling in mid-press drops the press, so enabling the button again shows the normal colour.
  if (!value) pressed_ = false;
  Refresh();
}

void UIButton::SetTargetImage(UIImage* image) {
  // The image no longer driven by this button shows its own colour again.
  if (UIImage* old = target_.Get(); old && old != image) old->tint = Color(1.f, 1.f, 1.f, 1.f);
  target_ = image;
  Refresh();
}

Color UIButton::StateColor() const {
  if (!interactable_) return disabledColor;
  return pressed_ ? pressedColor : normalColor;
}

void UIButton::OnCreate() {
  // A target set before creation is kept.
  if (target_.IsEmpty()) target_ = Node().GetComponent<UIImage>();
  Refresh();
}

void UIButton::OnDisable() {
  pressed_ = false;
  Refresh();
}

void UIButton::OnPointerClick(const PointerEvent& event) {
  (void)event;
  if (!interactable_ || !IsActiveAndEnabled()) return;
  OnClick.Raise();
  GetScene().Service<PointerRouter>().ButtonClicked.Raise(*this);
}

void UIButton::OnPointerDown(const PointerEvent& event) {
  (void)event;
  if (!interactable_ || !IsActiveAndEnabled()) return;
  pressed_ = true;
  Refresh();
}

void UIButton::OnPointerUp(const PointerEvent& event) {
  (void)event;
  // A press that was refused, or dropped meanwhile, has nothing to undo here.
  if (!pressed_) return;
  pressed_ = false;
  Refresh();
}

void UIButton::Refresh() {
  if (UIImage* image = target_.Get()) image->tint = StateColor();
}

}  // namespace engine
