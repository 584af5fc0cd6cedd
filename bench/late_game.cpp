// The late game against the early one: a frame, start-up and a save of the record with a box
// of many entries against an empty box, and an hour of autoplay from a late save against the
// first hour of a new game. The late saves are made up (tests/support/LateSave.h): the weapon
// and the car at the top, a board of distinct levels with one free cell, N entries in the box.
// Goals: a frame with 10,000 entries within 1.2x of one with none; start-up with 10,000 entries
// under 50 ms; the late hour within 1.3x of the first.
#include "app/AppOptions.h"
#include "app/GameSession.h"
#include "engine/core/Log.h"
#include "game/enemies/Enemy.h"
#include "game/player/PlayerDataHolder.h"
#include "game/road/Road.h"
#include "scenes/GameSceneProbe.h"
#include "tests/support/LateSave.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include <unistd.h>

namespace {

constexpr float kFrame = 1.f / 60.f;

std::filesystem::path Assets() { return std::filesystem::path(ROADMERGE_SOURCE_DIR_FOR_BENCH) / "assets"; }

const testing_support::GameShape& Shape() {
  static const testing_support::GameShape shape = testing_support::ReadGameShape(Assets());
  return shape;
}

struct TempDir {
  TempDir() {
    path = std::filesystem::temp_directory_path() / ("roadmerge-bench-late-" + std::to_string(::getpid()));
    std::filesystem::remove_all(path);
    std::filesystem::create_directories(path);
  }
  ~TempDir() { std::filesystem::remove_all(path); }
  std::filesystem::path path;
};

// A save holding the late record with `boxEntries` entries, or no record (a new game).
struct LateSave {
  explicit LateSave(int boxEntries, bool late = true) {
    master = dir.path / "late.sqlite3";
    if (late) {
      testing_support::LateSaveOptions o;
      o.boxEntries = boxEntries;
      testing_support::WriteRecord(master, testing_support::LateRecord(Shape(), o));
    }
  }
  // A fresh copy of the save for one run, so every run starts from the same record.
  std::filesystem::path Copy() {
    const auto run = dir.path / "run.sqlite3";
    for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(run.string() + suffix);
    if (std::filesystem::exists(master)) std::filesystem::copy_file(master, run);
    return run;
  }
  TempDir dir;
  std::filesystem::path master;
};

app::AppOptions Options(const std::filesystem::path& save, bool bot) {
  app::AppOptions o;
  o.headless = true;
  o.bot = bot;
  o.seed = 3;
  o.assetsDir = Assets();
  o.savePath = save;
  return o;
}

struct QuietLog {
  QuietLog() { engine::Log::SetMinimumLevel(engine::LogLevel::Error); }
  ~QuietLog() { engine::Log::SetMinimumLevel(engine::LogLevel::Info); }
};

// Frames of the late game: a fight that never ends (the enemy on the road keeps its hit
// points, so every frame has bursts, hits and their saves), or the autoplayer playing.
void BM_LateFrame(benchmark::State& state) {
  QuietLog quiet;
  LateSave save(static_cast<int>(state.range(0)));
  const bool bot = state.range(1) != 0;
  auto session = std::make_unique<app::GameSession>(Options(save.Copy(), bot));
  if (!bot) {
    auto* road = session->Probe()->Road();
    for (int i = 0; i < 60 * 10 && !session->Probe()->EnemyOnRoad(); ++i) session->Frame(kFrame);
    for (const auto& enemy : *road->Enemies())
      if (auto* e = enemy.Get()) e->hp = 1e9f;
  }
  for (int i = 0; i < 300; ++i) session->Frame(kFrame);
  if (!bot && !session->Probe()->EnemyOnRoad()) state.SkipWithError("no fight on the road");
  for (auto _ : state) session->Frame(kFrame);
  state.counters["boxEntries"] = static_cast<double>(session->Probe()->BoxEntryCount());
  session->Finish();
}

// Building the scene from the save and its first frame, in which the box restores its entries.
void BM_LateStartUp(benchmark::State& state) {
  QuietLog quiet;
  LateSave save(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    state.PauseTiming();
    const auto run = save.Copy();
    state.ResumeTiming();
    auto session = std::make_unique<app::GameSession>(Options(run, false));
    session->Frame(kFrame);
    state.PauseTiming();
    session.reset();
    state.ResumeTiming();
  }
}

// One save of the whole record (what every hit and every purchase does).
void BM_LateSave(benchmark::State& state) {
  QuietLog quiet;
  LateSave save(static_cast<int>(state.range(0)));
  auto session = std::make_unique<app::GameSession>(Options(save.Copy(), false));
  session->Frame(kFrame);
  auto* holder = session->Probe()->Holder();
  for (auto _ : state) holder->Save();
  session->Finish();
}

// An hour of autoplay: the first hour of a new game (0) or an hour from the late save (1).
void BM_HourOfAutoplay(benchmark::State& state) {
  QuietLog quiet;
  LateSave save(10000, state.range(0) != 0);
  for (auto _ : state) {
    state.PauseTiming();
    const auto run = save.Copy();
    state.ResumeTiming();
    app::AppOptions o = Options(run, true);
    o.frames = 60 * 60 * 60;
    app::GameSession session(o);
    while (!session.Done()) session.Frame(kFrame);
    session.Finish();
    state.counters["boxEntries"] = static_cast<double>(session.Probe()->BoxEntryCount());
  }
}

}  // namespace

BENCHMARK(BM_LateFrame)->ArgNames({"box", "bot"})->ArgsProduct({{0, 1000, 10000}, {0, 1}})->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LateStartUp)->ArgName("box")->Arg(0)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LateSave)->ArgName("box")->Arg(0)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_HourOfAutoplay)->ArgName("late")->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK_MAIN();
