/*
 * Turns the arguments of a run into an AppOptions or one error message, and holds the checks that
 * can be made before a session exists. ParseCommandLine reads the arguments left to right, then
 * tests which options go together, then looks at the disk: the script, the data folder and last
 * the save path. The first failure ends the parse, so a run reports one mistake at a time. The
 * help text and the bonus words are built from the game's table of bonus kinds, while the option
 * names are written out both in the help and in the parser, so a new option needs a line in each.
 */
#include "app/CommandLine.h"

#include "engine/platform/PreferenceStore.h"
#include "game/upgrades/BonusKinds.h"

#include <algorithm>
#include <charconv>
#include <optional>
#include <string_view>
#include <system_error>
#include <vector>

#include <climits>
#include <unistd.h>

namespace app {
namespace {

// True when the whole text is one number that fits T. from_chars stops at the first character that
// is no digit, so "12x" is caught by comparing `end` with the text's end, and a number too large
// for T by `ec`. On false, `out` may already hold a part ("12x" leaves 12), so callers must not
// use it.
template <class T>
bool ParseInteger(std::string_view text, T& out) {
  // The empty test comes first because front() needs a character. Refusing both signs gives signed
  // and unsigned types the same rule; from_chars alone would take "-5" for a signed T.
  if (text.empty() || text.front() == '+' || text.front() == '-') return false;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  return ec == std::errc() && end == text.data() + text.size();
}

// "value", or a word of the game's table of bonus kinds (game/upgrades/BonusKinds.h).
bool ParseBotBonus(std::string_view text, BotBonus& out) {
  // An empty BotBonus stands for picking by value, but a word the lookup does not know leaves
  // `out` empty too. That is why the return compares the text again instead of asking has_value()
  // alone.
  out = text == kBotBonusByValue ? BotBonus{} : Plugins::Code::User::Upgrades::BonusKindNamed(text);
  return text == kBotBonusByValue || out.has_value();
}

// The words of the bonus kinds joined by `separator`: "detail|income|firerate".
std::string BonusKindsJoined(std::string_view separator) {
  // The separator goes in front of each word but the first, so none is left over at the end.
  std::string words;
  for (const auto& entry : Plugins::Code::User::Upgrades::kBonusKinds)
    words += (words.empty() ? "" : std::string(separator)) + std::string(entry.name);
  return words;
}

}  // namespace

std::vector<std::string> BotBonusPolicies() {
  // The kinds follow in the table's order, so a kind added there appears here without a change.
  std::vector<std::string> words{std::string(kBotBonusByValue)};
  for (const auto& entry : Plugins::Code::User::Upgrades::kBonusKinds) words.emplace_back(entry.name);
  return words;
}

// For a program in /opt/game/bin this gives /opt/game/bin/assets, then
// /opt/game/share/roadmerge/assets. An empty `programDir` makes both relative, so they are then
// looked for under the working directory.
std::vector<std::filesystem::path> AssetsCandidates(const std::filesystem::path& programDir) {
  // Beside the program first (a copied folder, and the build tree, whose bin/assets links to
  // the sources), then where an install puts it relative to the program, so that an installed
  // tree still works when its prefix is moved.
  return {programDir / "assets", programDir.parent_path() / "share" / "roadmerge" / "assets"};
}

std::filesystem::path ProgramDir() {
  std::error_code ec;
  // On Linux this link points at the running executable itself, whatever the working directory or
  // the name it was started by. The error_code form reports a failure as an empty path instead of
  // throwing.
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ec ? std::filesystem::path() : self.parent_path();
}

std::string HelpText() {
  return "usage: roadmerge [options]\n"
         "  (no options)         play in a window (portrait 540x960, resizable)\n"
         "  --headless           run without a window at a fixed 1/60 s frame (needs --frames)\n"
         "  --frames N           run N frames (N > 0), then quit the way the player would\n"
         "  --script FILE        play the input actions of FILE (wait N frames, tap, click buy|settings|\n"
         "                       music|sound, bonus\n"
         "                       " + BonusKindsJoined("|") + ", box, box-entry N, box-close, drag X,Z TARGET,\n"
         "                       key Q|W|E|R, rebuild, quit; TARGET is X,Z, weapon, car, box or off)\n"
         "  --bot                let the autoplayer play through pointer input\n"
         "  --bot-bonus POLICY   how the autoplayer picks bonuses: value (what it expects each to\n"
         "                       bring, the default), or always " + Plugins::Code::User::Upgrades::BonusKindWords() + "\n"
         "  --list-bonus-policies print the words --bot-bonus takes, one a line, and stop\n"
         "  --bot-tap POLICY     how the autoplayer taps: person (bursts and rests, the default),\n"
         "                       none (never), or another rhythm of config/AutoPlayerTapping.json\n"
         "  --bot-rebuild yes|no whether the autoplayer rebuilds once the workshop is complete\n"
         "                       (yes, the default)\n"
         "  --seed N             seed of the random source (a run repeats bit for bit)\n"
         "  --save PATH          progress database (default: " +
         engine::PreferenceStore::DefaultPath().string() +
         ")\n"
         "  --assets DIR         the game's data: config/, content/ and layout/ (audio/ for the window);\n"
         "                       default: assets/ beside the program, else ../share/roadmerge/assets\n"
         "  --screenshot FILE    write the frame after the run as PNG (window build)\n"
         "  --record-audio FILE  write the run's sound to FILE (WAV, 48 kHz stereo) in step with its\n"
         "                       frames instead of playing it: 60 frames are one second of sound\n"
         "  --example            the storage example scene instead of the game\n"
         "  --mute               start with music and sound effects off (window build)\n"
         "  --no-welcome-back    count no time away: nothing is credited for it and the save keeps\n"
         "                       no time (balance runs, so that a run does not depend on the date)\n"
         "  --verbose            also write the debug lines (every tap, ...) to the log\n"
         "  --version            print the version and stop\n"
         "  --help               this text\n"
         "Headless runs print one JSON summary line on stdout; logs go to stderr.\n"
         "Exit codes: 0 done, 1 cannot start (assets, save in use or unwritable), 2 bad command line\n"
         "or script, 3 no window, 4 progress could not be saved, 128+N ended by signal N.\n";
}

// Null means the variable is unset and passes; a variable set to an empty string is not null and
// is refused. The size is checked first, so when both are bad the message is about the size.
std::string CheckWindowSettings(const char* windowSize, const char* gl) {
  if (windowSize) {
    // "WIDTHxHEIGHT", whole numbers only: "960x540px" or "960 x 540" would otherwise be taken
    // in part or not at all without a word.
    const std::string_view text(windowSize);
    // Splitting at the first 'x' is enough: "960x540x2" leaves "540x2" for the height and "x540"
    // an empty width, and ParseInteger refuses both.
    const size_t x = text.find('x');
    int w = 0, h = 0;
    if (x == std::string_view::npos || !ParseInteger(text.substr(0, x), w) || !ParseInteger(text.substr(x + 1), h) ||
        w < 1 || h < 1 || w > 16384 || h > 16384)
      return "ROADMERGE_WINDOW_SIZE='" + std::string(text) + "' is not WIDTHxHEIGHT in window points (e.g. 960x540)";
  }
  if (gl && std::string_view(gl) != "es" && std::string_view(gl) != "gl")
    return "ROADMERGE_GL='" + std::string(gl) + "' is neither es (OpenGL ES 3.0) nor gl (OpenGL 3.3, the default)";
  return {};
}

// The checks go from the spelling of the path to the file, if there is one, and then to its
// folder. Later steps rely on earlier ones: the folder test assumes that the path ends in a real
// file name.
std::string CheckSavePathWritable(const std::filesystem::path& path, SaveFolders folders) {
  namespace fs = std::filesystem;
  std::error_code ec;
  const std::string name = "save path '" + path.string() + "'";
  if (path.empty()) return "the save path is empty";
  // "x.sqlite3/" names a folder: taking it would make one and put the save inside.
  if (!path.has_filename() || path.filename() == "." || path.filename() == "..")
    return name + " names a folder; give the save file's name";
  // The store writes "<name>-journal" beside the save: a name with no room for it cannot be saved.
  const size_t maxName = static_cast<size_t>(NAME_MAX) - std::string_view("-journal").size();
  // The length is counted in bytes, not characters. Where NAME_MAX is 255, "-journal" takes 8 and
  // leaves 247: a name of 247 bytes passes and one of 248 is refused.
  if (path.filename().native().size() > maxName)
    return name + ": the file name is " + std::to_string(path.filename().native().size()) + " bytes, at most " +
           std::to_string(maxName) + " leave room for the files the save writes beside it";
  const auto status = fs::status(path, ec);  // through a link: what is written is its target
  // A save that does not exist yet is no error: it skips this block and is judged by its folder
  // alone.
  if (fs::exists(status)) {
    if (fs::is_directory(status)) return name + " is a directory";
    // A device or a pipe is no database, and the journal would land beside it.
    if (!fs::is_regular_file(status)) return name + " is not a regular file";
    if (::access(path.c_str(), R_OK | W_OK) != 0) return name + " is not writable";
  }
  // SQLite writes its journal beside the file: the folder must take new files.
  fs::path dir = path.parent_path();
  // A bare name such as "my.sqlite3" has an empty parent, which is no folder that can be looked
  // up; it means the working directory.
  if (dir.empty()) dir = ".";
  if (folders == SaveFolders::MustExist) {
    const auto dirStatus = fs::status(dir, ec);
    if (!fs::exists(dirStatus)) return name + ": the folder '" + dir.string() + "' does not exist";
    if (!fs::is_directory(dirStatus)) return name + ": '" + dir.string() + "' is not a folder";
  } else {
    // The game's own folder is made at open: the nearest existing ancestor decides.
    while (!fs::exists(dir, ec)) {
      // Climbs one level at a time: for /home/u/a/b with nothing below /home/u, `dir` ends as
      // /home/u. The root is its own parent and a single relative name has an empty one; without
      // the test for both the loop would not end.
      const fs::path up = dir.parent_path();
      if (up.empty() || up == dir) return name + ": no existing folder above it";
      dir = up;
    }
    // The nearest thing that exists may be a file, and no folder can be made below that.
    if (!fs::is_directory(dir, ec)) return name + ": '" + dir.string() + "' is not a folder";
  }
  // Making a file in a folder takes write and search permission together. With Create, `dir` may
  // by now be an ancestor, so the message names the folder that actually stands in the way.
  if (::access(dir.c_str(), W_OK | X_OK) != 0) return name + ": folder '" + dir.string() + "' is not writable";
  return {};
}

// On an error the options are filled only as far as the parse got, so callers must look at ok()
// before they use them.
ParsedCommandLine ParseCommandLine(int argc, const char* const* argv) {
  ParsedCommandLine result;
  AppOptions& o = result.options;
  // Leaves out the program's name, and copes with an argc of 0, where there is none to skip. The
  // views point into argv, so values that outlast this call are copied into the options.
  std::vector<std::string_view> args(argv + (argc > 0 ? 1 : 0), argv + argc);
  // These record that an option was given, which its value cannot tell: "--bot-rebuild yes" equals
  // the default and still has to be refused without --bot.
  bool hasSave = false;
  bool hasBotBonus = false;
  bool hasBotTap = false;
  bool hasBotRebuild = false;
  bool hasAssets = false;
  std::vector<std::string_view> seen;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string_view a = args[i];
    // Two --save paths (or two frame counts) are a mistake in a script or a shortcut; which
    // one wins must not be a guess, least of all for the save.
    if (a.starts_with("-")) {
      // Both spellings count as one option, so "-h --help" is a repeat as well.
      const std::string_view name = a == "-h" ? std::string_view("--help") : a;
      if (std::find(seen.begin(), seen.end(), name) != seen.end()) {
        result.error = std::string(name) + " is given twice";
        return result;
      }
      seen.push_back(name);
    }
    // Takes the next argument and moves the loop past it, so a value is never read as an option or
    // entered in `seen`. Only a leading "--" is refused: "-5" gets through, and --frames then
    // names it in its own message. An empty argument counts as a value and is left to the later
    // checks.
    auto value = [&](std::string_view& out) {
      // "--frames --bot" is a forgotten value, not a frame count named "--bot".
      if (i + 1 >= args.size() || args[i + 1].starts_with("--")) {
        result.error = std::string(a) + " needs a value";
        return false;
      }
      out = args[++i];
      return true;
    };
    std::string_view v;
    if (a == "--help" || a == "-h") {
      o.help = true;
    } else if (a == "--version") {
      o.version = true;
    } else if (a == "--list-bonus-policies") {
      o.listBonusPolicies = true;
    } else if (a == "--verbose") {
      o.verbose = true;
    } else if (a == "--headless") {
      o.headless = true;
    } else if (a == "--bot") {
      o.bot = true;
    } else if (a == "--bot-bonus") {
      if (!value(v)) return result;
      if (ParseBotBonus(v, o.botBonus)) {
        hasBotBonus = true;
      } else {
        result.error = "--bot-bonus needs value, " + Plugins::Code::User::Upgrades::BonusKindWords() + ", got '" +
                       std::string(v) + "'";
        return result;
      }
    } else if (a == "--bot-tap") {
      if (!value(v)) return result;
      // The name is not checked here. TapRhythm::Find looks it up when the session is built and
      // throws if no rhythm has it.
      o.botTap = std::string(v);
      hasBotTap = true;
    } else if (a == "--bot-rebuild") {
      if (!value(v)) return result;
      if (v != "yes" && v != "no") {
        result.error = "--bot-rebuild needs yes or no, got '" + std::string(v) + "'";
        return result;
      }
      o.botRebuild = v == "yes";
      hasBotRebuild = true;
    } else if (a == "--example") {
      o.example = true;
    } else if (a == "--mute") {
      o.mute = true;
    } else if (a == "--no-welcome-back") {
      o.welcomeBack = false;
    } else if (a == "--frames") {
      if (!value(v)) return result;
      int64_t n = 0;
      // Signs are already refused by ParseInteger, so the second test is there for 0.
      if (!ParseInteger(v, n) || n <= 0) {
        result.error = "--frames needs a positive whole number, got '" + std::string(v) + "'";
        return result;
      }
      o.frames = n;
    } else if (a == "--seed") {
      if (!value(v)) return result;
      uint64_t n = 0;
      if (!ParseInteger(v, n)) {
        result.error = "--seed needs a whole number from 0 to 18446744073709551615, got '" + std::string(v) + "'";
        return result;
      }
      // A seed of 0 differs from no seed: GameSession seeds the random source only when one was
      // given.
      o.seed = n;
    } else if (a == "--script") {
      if (!value(v)) return result;
      o.scriptPath = std::string(v);
    } else if (a == "--save") {
      if (!value(v)) return result;
      o.savePath = std::string(v);
      hasSave = true;
    } else if (a == "--assets") {
      if (!value(v)) return result;
      o.assetsDir = std::string(v);
      hasAssets = true;
    } else if (a == "--record-audio") {
      if (!value(v)) return result;
      o.recordAudioPath = std::string(v);
    } else if (a == "--screenshot") {
      if (!value(v)) return result;
      o.screenshotPath = std::string(v);
    } else {
      result.error = "unknown option '" + std::string(a) + "' (see --help)";
      return result;
    }
  }
  // Leaves before the combination and disk checks, so --help still answers when the data is
  // missing or the save cannot be written. A bad option elsewhere on the line has already been
  // reported by the loop.
  if (o.help || o.version || o.listBonusPolicies) return result;

  if (o.headless && !o.frames) {
    result.error = "--headless needs --frames N";
    return result;
  }
  if (o.headless && !o.screenshotPath.empty()) {
    result.error = "--screenshot needs the window; it cannot be combined with --headless";
    return result;
  }
  if (o.example && !o.recordAudioPath.empty()) {
    result.error = "--record-audio records the game scene; it cannot be combined with --example";
    return result;
  }
  if (hasBotBonus && !o.bot) {
    result.error = "--bot-bonus sets how the autoplayer picks bonuses; it needs --bot";
    return result;
  }
  if (hasBotRebuild && !o.bot) {
    result.error = "--bot-rebuild sets whether the autoplayer rebuilds; it needs --bot";
    return result;
  }
  if (hasBotTap && !o.bot) {
    result.error = "--bot-tap sets how the autoplayer taps; it needs --bot";
    return result;
  }
  // GameSession returns as soon as the example scene is built, before it makes a script player or
  // an autoplayer, so either option would be dropped without a word.
  if (o.example && (o.bot || !o.scriptPath.empty())) {
    result.error = "--bot and --script play the game scene; they cannot be combined with --example";
    return result;
  }
  std::error_code ec;
  if (!o.scriptPath.empty()) {
    // Looks at the kind of file only; its contents are parsed when the session is built. The
    // error_code form keeps a failed lookup from throwing, and such a status then fails the
    // regular-file test below.
    const auto status = std::filesystem::status(o.scriptPath, ec);
    if (status.type() == std::filesystem::file_type::not_found) {
      result.error = "script file '" + o.scriptPath.string() + "' does not exist";
      return result;
    }
    if (!std::filesystem::is_regular_file(status)) {
      result.error = "script file '" + o.scriptPath.string() + "' is " +
                     (std::filesystem::is_directory(status) ? "a folder" : "not a regular file") + ", not a script";
      return result;
    }
  }
  if (!hasAssets) {
    const std::filesystem::path programDir = ProgramDir();
    const std::vector<std::filesystem::path> candidates = AssetsCandidates(programDir);
    // The first candidate with a config folder inside wins. Asking for config/ passes over an
    // assets folder that holds something else.
    for (const auto& dir : candidates)
      if (std::filesystem::is_directory(dir / "config", ec)) {
        o.assetsDir = dir;
        break;
      }
    if (o.assetsDir.empty()) {
      result.error = "the game's data is not beside the program (looked in";
      for (size_t i = 0; i < candidates.size(); ++i)
        result.error += (i ? " and '" : " '") + candidates[i].string() + "'";
      result.error += "); name it with --assets DIR";
      // No argument was wrong here, so the run ends with exit code 1. A folder named with --assets
      // that does not exist is a mistake on the line and keeps code 2.
      result.cannotStart = true;
      return result;
    }
  }
  if (!std::filesystem::is_directory(o.assetsDir, ec)) {
    result.error = "assets folder '" + o.assetsDir.string() + "' does not exist";
    return result;
  }
  // Filled in before the check, so the default path is tested like a given one, apart from the
  // rule about missing folders.
  if (!hasSave) o.savePath = engine::PreferenceStore::DefaultPath();
  // The game's default folder is its own to make; a folder the player named must be there, or a
  // typing slip would leave the progress in a tree of new folders nobody looks in.
  if (std::string why = CheckSavePathWritable(o.savePath, hasSave ? SaveFolders::MustExist : SaveFolders::Create);
      !why.empty()) {
    result.error = why;
    result.cannotStart = true;
    return result;
  }
  return result;
}

}  // namespace app
