/*
 * Edits a one-line UTF-8 string and mirrors it into the node's TextLabel. A click leads to Focus,
 * which registers the field with the scene's PointerRouter; Type and Backspace act only while the
 * focus flag is set, and Unfocus closes the edit by raising OnEndEdit. Each edit ends in Refresh,
 * so the label follows the text.
 */
#include "engine/ui/TextInputField.h"

#include "engine/core/Scene.h"
#include "engine/ui/PointerRouter.h"
#include "engine/ui/TextLabel.h"

namespace engine {
namespace {

// Length of the UTF-8 sequence that starts with `lead` (1 for stray continuation bytes,
// so that broken input is consumed byte by byte instead of stalling).
size_t SequenceLength(unsigned char lead) {
  if (lead < 0x80) return 1;
  if ((lead & 0xe0) == 0xc0) return 2;
  if ((lead & 0xf0) == 0xe0) return 3;
  if ((lead & 0xf8) == 0xf0) return 4;
  return 1;
}

// Joins the payload bits of one sequence: bytes C3 A9 give 0x03 << 6 | 0x29 = 0xE9. The caller
// must make sure that `length` bytes exist from `at`, as Type does.
char32_t Decode(const std::string& s, size_t at, size_t length) {
  const auto byte = [&](size_t i) { return static_cast<unsigned char>(s[at + i]); };
  switch (length) {
    case 2: return char32_t(byte(0) & 0x1f) << 6 | (byte(1) & 0x3f);
    case 3: return char32_t(byte(0) & 0x0f) << 12 | char32_t(byte(1) & 0x3f) << 6 | (byte(2) & 0x3f);
    case 4:
      return char32_t(byte(0) & 0x07) << 18 | char32_t(byte(1) & 0x3f) << 12 | char32_t(byte(2) & 0x3f) << 6 |
             (byte(3) & 0x3f);
    default: return byte(0);
  }
}

size_t CountCharacters(const std::string& s) {
  size_t n = 0;
  for (size_t i = 0; i < s.size(); i += SequenceLength(static_cast<unsigned char>(s[i]))) ++n;
  return n;
}

}  // namespace

void TextInputField::SetText(std::string text) {
  text_ = std::move(text);
  Refresh();
}

void TextInputField::Focus() {
  if (focused_ || !IsActiveAndEnabled()) return;
  // Set before the router is told, so a nested Focus call returns at once.
  focused_ = true;
  GetScene().Service<PointerRouter>().SetFocusedField(this);
  Refresh();
}

void TextInputField::Unfocus() {
  if (!focused_) return;
  // Cleared before the event, so listeners see an unfocused field and a repeated Unfocus raises
  // nothing.
  focused_ = false;
  Refresh();
  OnEndEdit.Raise(text_);
}

bool TextInputField::Accepts(char32_t c) const {
  const bool digit = c >= U'0' && c <= U'9';
  switch (contentType) {
    case ContentType::Integer:
      return digit || (c == U'-' && text_.empty());
    case ContentType::Decimal:
      return digit || (c == U'-' && text_.empty()) || (c == U'.' && text_.find('.') == std::string::npos);
    case ContentType::Standard:
    default:
      // One line: no control characters (newlines and tabs included).
      return c >= 0x20 && c != 0x7f;
  }
}

// Each character is judged against the text built so far, so typing "1.2.3" into an empty Decimal
// field leaves "1.23".
void TextInputField::Type(const std::string& utf8) {
  if (!focused_) return;
  size_t count = CountCharacters(text_);
  for (size_t i = 0; i < utf8.size();) {
    const size_t length = SequenceLength(static_cast<unsigned char>(utf8[i]));
    if (i + length > utf8.size()) break;  // a cut-off sequence at the end
    const char32_t c = Decode(utf8, i, length);
    // The limit counts characters, not bytes; zero or a negative limit lets everything fit.
    const bool fits = characterLimit <= 0 || count < static_cast<size_t>(characterLimit);
    if (fits && Accepts(c)) {
      text_.append(utf8, i, length);
      ++count;
    }
    i += length;
  }
  Refresh();
}

void TextInputField::Backspace() {
  if (!focused_ || text_.empty()) return;
  // For "aé" (61 C3 A9) the index starts at 2, steps back over A9 to C3 at 1, and the erase leaves
  // "a".
  size_t at = text_.size() - 1;
  // Step back over continuation bytes to the start of the last character.
  while (at > 0 && (static_cast<unsigned char>(text_[at]) & 0xc0) == 0x80) --at;
  text_.erase(at);
  Refresh();
}

void TextInputField::OnPointerClick(const PointerEvent& event) {
  (void)event;
  Focus();
}

void TextInputField::OnEnable() { Refresh(); }

void TextInputField::OnDisable() { focused_ = false; }

void TextInputField::Refresh() {
  if (TextLabel* label = Node().GetComponent<TextLabel>()) label->SetText(text_);
}

}  // namespace engine
