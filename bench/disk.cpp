// What an hour of play writes to the save: bytes, write calls and syncs that reach the disk
// (counted under SQLite by engine/platform/SqliteDiskShim), and transactions, for an hour of
// headless autoplay. A headless run goes a thousand times faster than play, so its writer
// folds many frames into one transaction; here each frame's hand-over is waited for before
// the next frame, as in a game played in real time, where a commit takes far less than the
// frame's 16 ms.
//
//   build/bin/bench_disk                      # one hour, seed 1
//   build/bin/bench_disk --benchmark_filter=BM_DiskPerHour/10   # six minutes (10 % of an hour)
#include "app/AppOptions.h"
#include "app/GameSession.h"
#include "engine/core/Log.h"
#include "engine/platform/PreferenceStore.h"
#include "engine/platform/SqliteDiskShim.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <chrono>

#include <unistd.h>

namespace {

namespace shim = engine::sqlite_disk_shim;

constexpr int kFramesPerHour = 216000;

void BM_DiskPerHour(benchmark::State& state) {
  engine::Log::SetMinimumLevel(engine::LogLevel::Error);
  shim::Install();
  const auto dir = std::filesystem::temp_directory_path() / ("roadmerge-bench-disk-" + std::to_string(::getpid()));
  const int frames = static_cast<int>(kFramesPerHour * state.range(0) / 100);
  shim::Counts counts;
  uint64_t transactions = 0;
  for (auto _ : state) {
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    app::AppOptions o;
    o.headless = true;
    o.bot = true;
    o.seed = 1;
    o.frames = frames;
    o.assetsDir = std::filesystem::path(ROADMERGE_SOURCE_DIR_FOR_BENCH) / "assets";
    o.savePath = dir / "prefs.sqlite3";
    auto session = std::make_unique<app::GameSession>(o);
    shim::Reset();
    const uint64_t before = session->Store().GetStats().transactions;
    while (!session->Done()) {
      session->Frame(1.f / 60.f);
      // Waiting, not flushing: a flush is a quit or a trip to the background, and brings the
      // record's copy up to date, which a frame of play does not.
      for (auto stats = session->Store().GetStats(); stats.committedGeneration < stats.handedGeneration && !stats.failing;
           stats = session->Store().GetStats())
        std::this_thread::sleep_for(std::chrono::microseconds(20));
    }
    session->Finish();
    counts = shim::Get();
    transactions = session->Store().GetStats().transactions - before;
    session.reset();
  }
  std::filesystem::remove_all(dir);
  const double hours = static_cast<double>(frames) / kFramesPerHour;
  state.counters["MB_per_hour"] = static_cast<double>(counts.bytesWritten) / 1e6 / hours;
  state.counters["writes_per_hour"] = static_cast<double>(counts.writes) / hours;
  state.counters["syncs_per_hour"] = static_cast<double>(counts.syncs) / hours;
  state.counters["commits_per_hour"] = static_cast<double>(transactions) / hours;
  engine::Log::SetMinimumLevel(engine::LogLevel::Info);
}
// The argument is the share of an hour played, in percent.
BENCHMARK(BM_DiskPerHour)->Arg(100)->Arg(10)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
