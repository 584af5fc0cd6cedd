// Helpers of the program's end-to-end tests: a temporary folder, running the built roadmerge
// program with arguments, and reading its JSON summary line.
#pragma once

#include "tests/engine/platform/TempDir.h"

#include <nlohmann/json.hpp>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <system_error>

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

// The summary line of a run: the whole of stdout, one JSON object and a newline.
inline nlohmann::json Summary(const ProgramRun& run) {
  if (run.out.empty() || run.out.back() != '\n' || run.out.find('\n') != run.out.size() - 1)
    return nlohmann::json();
  return nlohmann::json::parse(run.out, nullptr, false);
}

}  // namespace apptest
