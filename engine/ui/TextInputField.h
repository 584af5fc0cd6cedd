// An editable one-line text field: a click focuses it, typed text and backspace (delivered
// by the platform through PointerRouter::TypeText / Backspace) edit it, Return or a click
// elsewhere ends the edit. Shows its text through the TextLabel on the same node.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameEvent.h"
#include "engine/ui/PointerEvent.h"

#include <string>

namespace engine {

class TextLabel;

class TextInputField : public Component, public IPointerClickHandler {
 public:
  enum class ContentType { Standard, Integer, Decimal };

  ContentType contentType = ContentType::Standard;
  int characterLimit = 32;
  GameEvent<const std::string&> OnEndEdit;

  const std::string& Text() const { return text_; }
  void SetText(std::string text);
  bool IsFocused() const { return focused_; }
  void Focus();
  void Unfocus();

  // Editing input, used by the pointer router while this field has the focus.
  void Type(const std::string& utf8);
  void Backspace();

  void OnPointerClick(const PointerEvent& event) override;
  void OnDisable() override;

 private:
  void Refresh();
  std::string text_;
  bool focused_ = false;
};

}  // namespace engine
