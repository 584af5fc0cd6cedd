/*
 * Turns the text of a script into a list of actions, or into one error message that names the line
 * at fault. LoadScript reads the file and hands its text to ParseScript, which cuts it into lines,
 * drops comments, splits each line into words and has ParseLine fill one action from them. Lines
 * that repeat the action before them only raise its repeat count. Nothing is played or looked up
 * in the scene here, so an action can parse well and still find no target when it is run.
 */
#include "app/Script.h"

#include "game/upgrades/BonusKinds.h"

#include <charconv>
#include <fstream>
#include <system_error>

namespace app {
namespace {

// The words are views into the line, so they are valid only while the script text lives; actions
// copy out what they need. A carriage return counts as a blank, which lets files with Windows line
// ends parse the same.
std::vector<std::string_view> Words(std::string_view line) {
  std::vector<std::string_view> out;
  size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
    size_t j = i;
    while (j < line.size() && line[j] != ' ' && line[j] != '\t' && line[j] != '\r') ++j;
    // The two indices are equal only when trailing blanks ran to the end of the line; no empty
    // word is kept.
    if (j > i) out.push_back(line.substr(i, j - i));
    i = j;
  }
  return out;
}

// The whole text must be one decimal number that fits an int: '12x', an empty text and an
// overflowing value all fail. After '12x' the output already holds 12, so callers must go by the
// return value.
bool ParseInt(std::string_view text, int& out, bool allowNegative) {
  if (text.empty() || text.front() == '+') return false;
  if (!allowNegative && text.front() == '-') return false;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  return ec == std::errc() && end == text.data() + text.size();
}

// Splits at the first comma: '3,-1' gives x 3 and y -1, while '1,2,3' fails because '2,3' is not a
// whole number. Negative parts are allowed, and whether such a cell exists on the board is not
// checked.
bool ParseCell(std::string_view text, engine::Vec2i& out) {
  const size_t comma = text.find(',');
  if (comma == std::string_view::npos) return false;
  return ParseInt(text.substr(0, comma), out.x, true) && ParseInt(text.substr(comma + 1), out.y, true);
}

// Empty on success, else what is wrong with the line.
std::string ParseLine(const std::vector<std::string_view>& w, ScriptAction& a) {
  using Kind = ScriptAction::Kind;
  // The caller passes at least one word; blank and comment lines never get here.
  const std::string_view verb = w[0];
  // The count leaves out the verb: 'wait 5' is two words, so n is 1.
  auto arity = [&](size_t n, const char* usage) -> std::string {
    return w.size() == n + 1 ? std::string() : std::string("expected '") + usage + "'";
  };
  if (verb == "wait") {
    if (auto e = arity(1, "wait N"); !e.empty()) return e;
    a.kind = Kind::Wait;
    // Zero is accepted. ScriptPlayer may then start the next action in the same frame.
    if (!ParseInt(w[1], a.count, false)) return "'" + std::string(w[1]) + "' is not a frame count";
  } else if (verb == "tap") {
    if (auto e = arity(0, "tap"); !e.empty()) return e;
    a.kind = Kind::Tap;
  } else if (verb == "click") {
    if (w.size() != 2) return "expected 'click buy|settings|music|sound'";
    if (w[1] == "buy") {
      a.kind = Kind::ClickBuy;
    } else {
      // Set before the word is known to be valid; on the error return the half-filled action is
      // dropped by ParseScript.
      a.kind = Kind::ClickSettings;
      if (w[1] == "settings") a.setting = scenes::SettingsButton::Open;
      else if (w[1] == "music") a.setting = scenes::SettingsButton::Music;
      else if (w[1] == "sound") a.setting = scenes::SettingsButton::Sound;
      else return "expected 'click buy|settings|music|sound'";
    }
  } else if (verb == "bonus") {
    namespace Up = Plugins::Code::User::Upgrades;
    std::string usage = "bonus ";
    // Built from the table that also resolves the word, so the message lists what is accepted. The
    // first name follows the space, the later ones a bar.
    for (const auto& entry : Up::kBonusKinds) usage += std::string(usage.back() == ' ' ? "" : "|") + std::string(entry.name);
    if (w.size() != 2) return "expected '" + usage + "'";
    a.kind = Kind::Bonus;
    const std::optional<scenes::BonusKind> kind = Up::BonusKindNamed(w[1]);
    if (!kind) return "unknown bonus '" + std::string(w[1]) + "' (" + Up::BonusKindWords() + ")";
    a.bonus = *kind;
  } else if (verb == "rebuild") {
    if (auto e = arity(0, "rebuild"); !e.empty()) return e;
    a.kind = Kind::Rebuild;
  } else if (verb == "box") {
    if (auto e = arity(0, "box"); !e.empty()) return e;
    a.kind = Kind::Box;
  } else if (verb == "box-entry") {
    if (auto e = arity(1, "box-entry N"); !e.empty()) return e;
    a.kind = Kind::BoxEntry;
    // Only the form is checked. The panel's length is known when the action runs, and an index
    // beyond it is logged there as not on screen.
    if (!ParseInt(w[1], a.count, false)) return "'" + std::string(w[1]) + "' is not an entry index";
  } else if (verb == "box-close") {
    if (auto e = arity(0, "box-close"); !e.empty()) return e;
    a.kind = Kind::BoxClose;
  } else if (verb == "drag") {
    if (auto e = arity(2, "drag X,Z TARGET"); !e.empty()) return e;
    a.kind = Kind::Drag;
    if (!ParseCell(w[1], a.from)) return "'" + std::string(w[1]) + "' is not a cell X,Z";
    const std::string_view t = w[2];
    engine::Vec2i cell{0};
    if (t == "weapon") a.target = scenes::DragTarget::Weapon();
    else if (t == "car") a.target = scenes::DragTarget::Car();
    else if (t == "box") a.target = scenes::DragTarget::Box();
    else if (t == "off") a.target = scenes::DragTarget::Off();
    else if (ParseCell(t, cell)) a.target = scenes::DragTarget::Cell(cell.x, cell.y);
    else return "unknown drag target '" + std::string(t) + "' (X,Z, weapon, car, box or off)";
  } else if (verb == "key") {
    if (auto e = arity(1, "key Q|W|E|R"); !e.empty()) return e;
    a.kind = Kind::Key;
    // Case matters here as in every other word: 'key q' is refused.
    if (w[1] == "Q") a.key = engine::Key::Q;
    else if (w[1] == "W") a.key = engine::Key::W;
    else if (w[1] == "E") a.key = engine::Key::E;
    else if (w[1] == "R") a.key = engine::Key::R;
    else return "unknown key '" + std::string(w[1]) + "' (Q, W, E or R)";
  } else if (verb == "quit") {
    if (auto e = arity(0, "quit"); !e.empty()) return e;
    a.kind = Kind::Quit;
  } else {
    return "unknown action '" + std::string(verb) + "'";
  }
  return {};
}

// Whether `b` repeats `a` (the line it came from aside). Every field that tells what the
// action does is compared: a field added to ScriptAction must be added here.
bool SameAction(const ScriptAction& a, const ScriptAction& b) {
  return a.kind == b.kind && a.count == b.count && a.bonus == b.bonus && a.from == b.from &&
         a.target.kind == b.target.kind && a.target.cell == b.target.cell && a.key == b.key &&
         a.setting == b.setting;
}

}  // namespace

// The result holds either actions or an error, never both. Empty text is a valid script with no
// actions.
Script ParseScript(std::string_view text) {
  Script script;
  // Editors on some systems start a UTF-8 file with a byte-order mark; it is not an action.
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
  int lineNumber = 0;
  size_t start = 0;
  // The bound includes the size itself, so text ending in a newline gets one more pass over an
  // empty last line, which adds nothing.
  while (start <= text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    ++lineNumber;
    // Cut before the split into words, so a '#' ends the line even inside a word: 'tap#x' is a
    // plain tap.
    if (const size_t hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
    const auto words = Words(line);
    if (!words.empty()) {
      ScriptAction action;
      action.line = lineNumber;
      if (std::string why = ParseLine(words, action); !why.empty()) {
        // The first faulty line ends the parse, and the actions read so far are dropped so that no
        // part of the script can be played.
        script.actions.clear();
        script.error = "line " + std::to_string(lineNumber) + ": " + why;
        return script;
      }
      if (!script.actions.empty() && SameAction(script.actions.back(), action))
        ++script.actions.back().repeat;
      else
        script.actions.push_back(action);
    }
    if (end == text.size()) break;
    start = end + 1;
  }
  return script;
}

Script LoadScript(const std::filesystem::path& path) {
  Script s;
  std::error_code ec;
  // Asked first because on some systems a folder opens like a file and would fail later with a
  // less clear message.
  if (std::filesystem::is_directory(path, ec)) {
    s.error = "script file '" + path.string() + "' is a folder, not a script";
    return s;
  }
  std::ifstream in(path, std::ios::binary);
  const auto size = std::filesystem::file_size(path, ec);
  // Either failure refuses the file. A successful size query clears the error code, so nothing
  // left from the folder check counts here.
  if (!in || ec) {
    s.error = "cannot read script file '" + path.string() + "'" + (ec ? " (" + ec.message() + ")" : std::string());
    return s;
  }
  // Straight into one string of the file's size: no stream buffer copy of a long script.
  std::string text(static_cast<size_t>(size), '\0');
  in.read(text.data(), static_cast<std::streamsize>(text.size()));
  // A file that shrank after its size was taken gives fewer bytes; without this the zero padding
  // would be parsed as script text.
  text.resize(static_cast<size_t>(in.gcount()));
  s = ParseScript(text);
  if (!s.ok()) s.error = path.string() + ": " + s.error;
  return s;
}

}  // namespace app
