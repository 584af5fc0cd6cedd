// Parses roadmerge's command line into AppOptions and checks what can be checked before
// anything is built: unknown options, frame counts and seeds that are not integers, a missing
// script file, a save path that cannot be written. A failure is one message for stderr.
#pragma once

#include "app/AppOptions.h"

#include <string>
#include <string_view>
#include <vector>

namespace app {

struct ParsedCommandLine {
  AppOptions options;
  std::string error;  // empty when the line is good
  // The line is sound but names what the run cannot start with (a save that cannot be
  // written, no data): exit 1, as --help lists, not 2.
  bool cannotStart = false;
  bool ok() const { return error.empty(); }
};

ParsedCommandLine ParseCommandLine(int argc, const char* const* argv);

// Where the game's data is looked for when --assets is not given, in order, for a program in
// `programDir`.
std::vector<std::filesystem::path> AssetsCandidates(const std::filesystem::path& programDir);

// The folder of the running program (empty when it cannot be told).
std::filesystem::path ProgramDir();

// The word of --bot-bonus that picks by value; the others are the bonus kinds' own words.
inline constexpr std::string_view kBotBonusByValue = "value";
// Every word --bot-bonus takes, "value" first (--list-bonus-policies; the balance script asks).
std::vector<std::string> BotBonusPolicies();

// One line per option, for --help.
std::string HelpText();

// Empty when the developer settings of the window (ROADMERGE_WINDOW_SIZE, ROADMERGE_GL; null
// when unset) are good; otherwise why not. A window run refuses to start on a bad one.
std::string CheckWindowSettings(const char* windowSize, const char* gl);

// Whether the folders above a save may be made at open: only those of the game's own default
// place; a path the player gives must name an existing folder.
enum class SaveFolders { Create, MustExist };

// Empty when a database at `path` can be created or opened for writing; otherwise why not
// (a folder, a device, a name too long for the files beside it, a missing folder when
// `folders` is MustExist). Nothing is created or changed on disk.
std::string CheckSavePathWritable(const std::filesystem::path& path, SaveFolders folders = SaveFolders::MustExist);

}  // namespace app
