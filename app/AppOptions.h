// The parsed command line of roadmerge, shared by the headless runner (app/) and the window
// program (app/window/, which defines RunWindow).
#pragma once

#include "game/upgrades/BonusKinds.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace app {

struct Script;

// How the autoplayer picks its bonus: by the value it expects of each (empty, the default), or
// always the kind named (a word of game/upgrades/BonusKinds.h), so that a balance run can show
// what each choice does on its own.
using BotBonus = std::optional<Plugins::Code::User::Upgrades::BonusKind>;

struct AppOptions {
  bool headless = false;
  // --frames N: run exactly N frames, then quit the application the normal way. Required
  // with --headless; optional in a window.
  std::optional<int64_t> frames;
  // --script FILE (already checked to exist and parsed before the run; see Script.h).
  std::filesystem::path scriptPath;
  // The parsed script of scriptPath, when the program parsed it already (it reads it once).
  std::shared_ptr<const Script> script;
  bool bot = false;
  // --bot-bonus value or a word of the bonus kinds (only with --bot).
  BotBonus botBonus;
  // --bot-tap NAME: the autoplayer's tapping rhythm, from assets/config/AutoPlayerTapping.json
  // ("none": the idle player who never taps).
  std::string botTap = "person";
  // --bot-rebuild yes|no: whether the autoplayer starts the next round once the workshop is
  // complete (only with --bot).
  bool botRebuild = true;
  std::optional<uint64_t> seed;
  // --save PATH, or the platform's default database path when absent.
  std::filesystem::path savePath;
  // --assets DIR (config/, content/, layout/, audio/), or the assets beside the program.
  std::filesystem::path assetsDir;
  // --screenshot FILE.png (window build): render the frame after the run and write it.
  std::filesystem::path screenshotPath;
  // --record-audio FILE.wav: the run's sound written in step with its frames (no device).
  std::filesystem::path recordAudioPath;
  bool example = false;
  // --mute: music and sound effects start off for this run (the saved choice stays as it is).
  bool mute = false;
  // --no-welcome-back: the game's wall clock is stopped (no time away credited, no save time).
  bool welcomeBack = true;
  // The developer's time-scale keys Q, W, E, R (off in the browser's player build).
  bool timeKeys = true;
  bool help = false;
  bool version = false;
  // --list-bonus-policies: print the words --bot-bonus takes, one a line, and stop.
  bool listBonusPolicies = false;
  // --verbose: debug lines (every tap, ...) are logged too.
  bool verbose = false;
};

// The window program: plays `options` in a window until it is closed (or --frames ran out)
// and returns the process exit code. Defined in app/window/ when the build has a window.
int RunWindow(const AppOptions& options);

}  // namespace app
