// Helpers of the program's end-to-end tests: a temporary folder, running the built roadmerge
// program with arguments (to its end, or until a signal), and reading its JSON summary line.
#pragma once

#include "app/AppOptions.h"
#include "tests/engine/platform/TempDir.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <system_error>

#include <chrono>
#include <csignal>
#include <thread>

#include <sys/wait.h>
#include <unistd.h>

namespace apptest {

// The suites' one temporary folder: created fresh, removed with everything in it.
using TempDir = engine::testing::TempDir;

inline std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

inline void WriteFile(const std::filesystem::path& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

struct ProgramRun {
  int exitCode = -1;
  std::string out;
  std::string err;
};

inline std::filesystem::path ProgramPath() { return std::filesystem::path(ROADMERGE_BINARY_DIR) / "bin" / "roadmerge"; }
inline std::filesystem::path GameAssets() { return std::filesystem::path(ROADMERGE_SOURCE_DIR) / "assets"; }

// An in-process headless session of the autoplayer on the game's own assets and the save at `save`.
inline app::AppOptions BotOptions(const std::filesystem::path& save, uint64_t seed) {
  app::AppOptions o;
  o.headless = true;
  o.bot = true;
  o.seed = seed;
  o.assetsDir = GameAssets();
  o.savePath = save;
  return o;
}

// Runs roadmerge under `env` (assignments before the command, or `env -u ...`; may be empty)
// with `args` (already shell-quoted where needed), capturing both streams.
inline ProgramRun RunWithEnv(const std::string& env, const std::string& args, const TempDir& dir) {
  const auto out = dir / "stdout.txt";
  const auto err = dir / "stderr.txt";
  const std::string command = env + " " + ProgramPath().string() + " " + args + " >" + out.string() + " 2>" + err.string();
  const int status = std::system(command.c_str());
  ProgramRun run;
  run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  run.out = ReadFile(out);
  run.err = ReadFile(err);
  return run;
}

inline ProgramRun RunProgram(const std::string& args, const TempDir& dir) { return RunWithEnv("", args, dir); }

// Starts roadmerge with `args` in the background (after `env`, assignments before the
// command), waits until it holds its save `save` (its pid is in the lock file), lets it play
// for `playMs`, sends it `signal` and waits for it to end. exitCode is -1 when it did not.
inline ProgramRun RunUntilSignal(const std::string& env, const std::string& args, const std::filesystem::path& save,
                                 int signal, int playMs, const TempDir& dir) {
  const auto out = dir / "signal-stdout.txt";
  const auto code = dir / "signal-code.txt";
  // The shell waits for the program and writes its exit code: the program is not our child.
  const std::string command = "(" + env + " " + ProgramPath().string() + " " + args + " >" + out.string() +
                              " 2>/dev/null; echo $? >" + code.string() + ") &";
  ProgramRun run;
  std::error_code ec;
  std::filesystem::remove(save.string() + ".lock", ec);  // an earlier run's, held by nobody
  if (std::system(command.c_str()) != 0) return run;
  std::string pid;
  for (int i = 0; i < 800 && pid.empty(); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(25));
    pid = ReadFile(save.string() + ".lock");
    if (!pid.empty() && pid.back() == '\n') pid.pop_back();
    else pid.clear();
  }
  if (pid.empty()) return run;
  std::this_thread::sleep_for(std::chrono::milliseconds(playMs));
  if (::kill(std::stoi(pid), signal) != 0) return run;
  std::string exit;
  for (int i = 0; i < 800; ++i) {
    exit = ReadFile(code);
    if (!exit.empty() && exit.back() == '\n') break;
    std::this_thread::sleep_for(std::chrono::milliseconds(25));
  }
  if (!exit.empty() && exit.back() == '\n')
    run.exitCode = std::stoi(exit);
  else
    ::kill(std::stoi(pid), SIGKILL);  // never leave it running
  run.out = ReadFile(out);
  return run;
}

// The summary line of a run: the whole of stdout, one JSON object and a newline.
inline nlohmann::json Summary(const ProgramRun& run) {
  if (run.out.empty() || run.out.back() != '\n' || run.out.find('\n') != run.out.size() - 1)
    return nlohmann::json();
  return nlohmann::json::parse(run.out, nullptr, false);
}

}  // namespace apptest
