// The headless game as the runner plays it: one frame of the running game scene (idle, and
// with the autoplayer playing through pointer input), and start-up to the first frame.
#include "app/AppOptions.h"
#include "app/GameSession.h"
#include "engine/core/Log.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include <unistd.h>

namespace {

struct TempSave {
  TempSave() {
    dir = std::filesystem::temp_directory_path() / ("roadmerge-bench-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
  }
  ~TempSave() { std::filesystem::remove_all(dir); }
  std::filesystem::path dir;
};

app::AppOptions Options(const TempSave& save, bool bot) {
  app::AppOptions o;
  o.headless = true;
  o.bot = bot;
  o.seed = 3;
  o.assetsDir = std::filesystem::path(ROADMERGE_SOURCE_DIR_FOR_BENCH) / "assets";
  o.savePath = save.dir / "prefs.sqlite3";
  std::filesystem::remove(o.savePath);
  return o;
}

// Frames after `warmup` frames of play (enemies on the road, bullets, pop-ups, details).
void RunFrames(benchmark::State& state, bool bot) {
  engine::Log::SetMinimumLevel(engine::LogLevel::Error);  // "Tap!" lines are not the game's cost
  TempSave save;
  auto session = std::make_unique<app::GameSession>(Options(save, bot));
  for (int i = 0; i < 3600; ++i) session->Frame(1.f / 60.f);
  for (auto _ : state) session->Frame(1.f / 60.f);
  session->Finish();
  engine::Log::SetMinimumLevel(engine::LogLevel::Info);
}

void BM_GameFrameIdle(benchmark::State& state) { RunFrames(state, false); }
void BM_GameFrameWithBot(benchmark::State& state) { RunFrames(state, true); }

void BM_StartUpToFirstFrame(benchmark::State& state) {
  TempSave save;
  for (auto _ : state) {
    auto session = std::make_unique<app::GameSession>(Options(save, false));
    session->Frame(1.f / 60.f);
    state.PauseTiming();
    session.reset();
    state.ResumeTiming();
  }
}

// One hour of autoplay from a new game (seed 7), as `roadmerge --headless --frames 216000
// --bot --seed 7` plays it; the store's commits included, start-up not.
void BM_HeadlessHour(benchmark::State& state) {
  engine::Log::SetMinimumLevel(engine::LogLevel::Error);
  TempSave save;
  for (auto _ : state) {
    state.PauseTiming();
    app::AppOptions o = Options(save, true);
    o.seed = 7;
    auto session = std::make_unique<app::GameSession>(o);
    state.ResumeTiming();
    for (int i = 0; i < 216000; ++i) session->Frame(1.f / 60.f);
    session->Finish();
    state.PauseTiming();
    session.reset();
    state.ResumeTiming();
  }
  engine::Log::SetMinimumLevel(engine::LogLevel::Info);
}

}  // namespace

BENCHMARK(BM_HeadlessHour)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_GameFrameIdle)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GameFrameWithBot)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StartUpToFirstFrame)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
