// An editable one-line text field: a click focuses it, typed text and backspace (delivered
// by the platform through PointerRouter::TypeText / Backspace) edit it, Return or a click
// elsewhere ends the edit (OnEndEdit with the text). Shows its text through the TextLabel on
// the same node. Typed characters pass the content type's filter and the character limit:
// Integer takes digits and a leading '-', Decimal digits, one '.' and a leading '-';
// Standard takes any printable character.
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
  int characterLimit = 32;  // characters (not bytes); 0 means no limit
  GameEvent<const std::string&> OnEndEdit;

  const std::string& Text() const { return text_; }
  // Sets the text as it is (no filter), for code that shows a value; raises nothing.
  void SetText(std::string text);
  bool IsFocused() const { return focused_; }
  // Takes the pointer router's focus (ending the edit of the field that had it).
  void Focus();
  // Ends the edit: OnEndEdit with the text, when the field had the focus.
  void Unfocus();

  // Editing input, used by the pointer router while this field has the focus (ignored
  // otherwise). Characters the content type refuses are dropped one by one.
  void Type(const std::string& utf8);
  // Removes the last character.
  void Backspace();

  void OnPointerClick(const PointerEvent& event) override;
  void OnEnable() override;
  // Drops the focus without OnEndEdit: a field hidden or destroyed mid-edit keeps its text,
  // and nothing is raised while the scene around it may be going away.
  void OnDisable() override;

 private:
  bool Accepts(char32_t c) const;
  void Refresh();
  std::string text_;
  bool focused_ = false;
};

}  // namespace engine
