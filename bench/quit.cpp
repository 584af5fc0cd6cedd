// The quit step of a run (the application-quit steps and the store's flush), as the window
// and the headless runner take it: under 20 ms with a healthy store, under 1 s whatever
// holds the file (a phone kills an app that is slow to go): another process holding it, or
// a disk that refuses every write.
#include "app/AppOptions.h"
#include "app/GameSession.h"
#include "engine/core/Log.h"
#include "engine/platform/PreferenceStore.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#ifndef ROADMERGE_SOURCE_DIR_FOR_BENCH
#define ROADMERGE_SOURCE_DIR_FOR_BENCH "."
#endif

namespace {

namespace fs = std::filesystem;

enum class Trouble { None, LockedByAnotherProcess, RefusingDisk };

void QuitStep(benchmark::State& state, Trouble trouble) {
  engine::Log::SetMinimumLevel(engine::LogLevel::Error);
  engine::Log::SetSink([](const engine::LogEntry&) {});
  std::string pattern = (fs::temp_directory_path() / "roadmerge-bench-quit-XXXXXX").string();
  const fs::path dir = mkdtemp(pattern.data());
  app::AppOptions options;
  options.headless = true;
  options.bot = true;
  options.seed = 3;
  options.savePath = dir / "prefs.sqlite3";
  options.assetsDir = fs::path(ROADMERGE_SOURCE_DIR_FOR_BENCH) / "assets";
  for (auto _ : state) {
    state.PauseTiming();
    auto session = std::make_unique<app::GameSession>(options);
    for (int frame = 0; frame < 300; ++frame) session->Frame(1.f / 60.f);
    // A change of the last frame is still to be committed when the player leaves.
    session->Store().SetString("bench.lastFrame", std::to_string(state.iterations()));
    sqlite3* other = nullptr;
    if (trouble == Trouble::LockedByAnotherProcess) {
      sqlite3_open_v2(options.savePath.c_str(), &other, SQLITE_OPEN_READWRITE, nullptr);
      sqlite3_busy_timeout(other, 5000);  // the writer may be in its last commit
      if (sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) {
        state.SkipWithError("cannot hold the file");
        break;
      }
    } else if (trouble == Trouble::RefusingDisk) {
      session->Store().SetCommitHookForTesting([] { return false; });
    }
    state.ResumeTiming();
    const bool saved = session->Finish();
    state.PauseTiming();
    session.reset();  // the scene's teardown and the store's close
    if (other) {
      sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
      sqlite3_close(other);
    }
    if (saved != (trouble == Trouble::None)) {
      state.SkipWithError("the quit step did not report what it saved");
      break;
    }
    state.ResumeTiming();
  }
  fs::remove_all(dir);
}

void BM_QuitHealthyStore(benchmark::State& state) { QuitStep(state, Trouble::None); }
void BM_QuitFileLockedByAnotherProcess(benchmark::State& state) { QuitStep(state, Trouble::LockedByAnotherProcess); }
void BM_QuitDiskRefusingWrites(benchmark::State& state) { QuitStep(state, Trouble::RefusingDisk); }

BENCHMARK(BM_QuitHealthyStore)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_QuitFileLockedByAnotherProcess)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_QuitDiskRefusingWrites)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace

BENCHMARK_MAIN();
