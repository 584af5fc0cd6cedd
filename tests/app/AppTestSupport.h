// Helpers of the program's end-to-end tests: a temporary folder, running the built roadmerge
// program with arguments, and reading its JSON summary line.
#pragma once

#include <nlohmann/json.hpp>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <system_error>

#include <sys/wait.h>
#include <unistd.h>

namespace apptest {

class TempDir {
 public:
  TempDir() {
    static std::atomic<int> counter{0};
    path_ = std::filesystem::temp_directory_path() /
            ("roadmerge-app-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    std::filesystem::create_directories(path_);
  }
  ~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::filesystem::path& Path() const { return path_; }
  std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

 private:
  std::filesystem::path path_;
};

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

// Runs roadmerge with `args` (already shell-quoted where needed), capturing both streams.
inline ProgramRun RunProgram(const std::string& args, const TempDir& dir) {
  const auto out = dir / "stdout.txt";
  const auto err = dir / "stderr.txt";
  const std::string command = ProgramPath().string() + " " + args + " >" + out.string() + " 2>" + err.string();
  const int status = std::system(command.c_str());
  ProgramRun run;
  run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  run.out = ReadFile(out);
  run.err = ReadFile(err);
  return run;
}

// The summary line of a run: the whole of stdout, one JSON object and a newline.
inline nlohmann::json Summary(const ProgramRun& run) {
  if (run.out.empty() || run.out.back() != '\n' || run.out.find('\n') != run.out.size() - 1)
    return nlohmann::json();
  return nlohmann::json::parse(run.out, nullptr, false);
}

}  // namespace apptest
