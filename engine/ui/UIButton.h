// A UI button: a click (press and release over it) raises OnClick while the button is
// interactable and active. Its image, if any, shows the normal, pressed and disabled colours
// (through the image's tint). A non-interactable button still takes the click, so that what
// lies behind it does not get it, and raises nothing.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameEvent.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/ui/PointerEvent.h"

namespace engine {

class UIImage;

class UIButton final : public Component, public IPointerClickHandler, public IPointerDownHandler, public IPointerUpHandler {
 public:
  GameEvent<> OnClick;

  Color normalColor{1.f, 1.f, 1.f, 1.f};
  Color pressedColor{0.78f, 0.78f, 0.78f, 1.f};
  Color disabledColor{0.55f, 0.55f, 0.55f, 0.6f};

  bool Interactable() const { return interactable_; }
  void SetInteractable(bool value);
  bool IsPressed() const { return pressed_; }

  // The image tinted by the state colours (the node's own UIImage when not set).
  void SetTargetImage(UIImage* image);
  UIImage* TargetImage() const { return target_.Get(); }
  // The state colour now shown.
  Color StateColor() const;

  void OnCreate() override;
  void OnDisable() override;
  void OnPointerClick(const PointerEvent& event) override;
  void OnPointerDown(const PointerEvent& event) override;
  void OnPointerUp(const PointerEvent& event) override;

 private:
  void Refresh();
  bool interactable_ = true;
  bool pressed_ = false;
  Handle<UIImage> target_;
};

}  // namespace engine
