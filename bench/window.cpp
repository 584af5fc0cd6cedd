// The window's frame as a player's screen sees it: the game scene played by the autoplayer,
// drawn at a portrait size into an offscreen window (SDL_VIDEODRIVER=offscreen unless set),
// one game step, the picture and the swap per frame. Reported per size: the median frame,
// the 99th percentile and the longest, the frames per second they add up to, and the
// longest of the first frames (where programs are built and the driver compiles), the first
// frame itself, and the renderer's start-up before them (where the programs are built now).
//
//   LP_NUM_THREADS=2 taskset -c 0,1 build/bin/bench_window --benchmark_repetitions=5
//
// Each iteration is one whole run of kFrames frames from a new game (start-up untimed).
#include "app/AppOptions.h"
#include "app/GameSession.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/render/GlWindow.h"
#include "engine/render/Renderer.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kFrames = 600;
constexpr int kFirstFrames = 30;

struct TempSave {
  TempSave() {
    dir = std::filesystem::temp_directory_path() / ("roadmerge-bench-window-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
  }
  ~TempSave() { std::filesystem::remove_all(dir); }
  std::filesystem::path dir;
};

double Quantile(std::vector<double> v, double q) {
  if (v.empty()) return 0.0;
  std::sort(v.begin(), v.end());
  const auto i = static_cast<size_t>(q * static_cast<double>(v.size() - 1) + 0.5);
  return v[std::min(i, v.size() - 1)];
}

void BM_WindowFrame(benchmark::State& state) {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  engine::Log::SetMinimumLevel(engine::LogLevel::Error);
  const engine::Vec2i size(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  std::vector<double> frames, first, init;
  engine::Vec2i drawn(0, 0);
  int reused = 0;
  for (auto _ : state) {
    state.PauseTiming();
    TempSave save;
    engine::GlWindow window;
    engine::GlWindowOptions windowOptions;
    windowOptions.size = size;
    windowOptions.allowInvisible = true;
    std::string error;
    if (!window.Open(windowOptions, error)) {
      state.SkipWithError(error.c_str());
      break;
    }
    window.SetVsync(false);
    engine::Renderer renderer;
    const Clock::time_point initStart = Clock::now();
    if (!renderer.Init("", error)) {
      state.SkipWithError(error.c_str());
      break;
    }
    init.push_back(std::chrono::duration<double, std::milli>(Clock::now() - initStart).count());
    app::AppOptions options;
    options.bot = true;
    options.seed = 7;
    options.assetsDir = std::filesystem::path(ROADMERGE_SOURCE_DIR_FOR_BENCH) / "assets";
    options.savePath = save.dir / "prefs.sqlite3";
    auto session = std::make_unique<app::GameSession>(options);
    const engine::Vec2i pixels = window.DrawableSize();
    session->Scene().SetScreenSize(engine::Vec2(pixels));
    drawn = pixels;
    state.ResumeTiming();
    for (int i = 0; i < kFrames; ++i) {
      const Clock::time_point t0 = Clock::now();
      session->Frame(1.f / 60.f);
      renderer.Render(session->Scene(), pixels);
      window.Swap();
      reused += renderer.Stats().insetsReused;
      const double ms = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
      (i < kFirstFrames ? first : frames).push_back(ms);
    }
    state.PauseTiming();
    session->Finish();
    session.reset();
    state.ResumeTiming();
  }
  const double median = Quantile(frames, 0.5);
  state.counters["median_ms"] = median;
  state.counters["p99_ms"] = Quantile(frames, 0.99);
  state.counters["max_ms"] = Quantile(frames, 1.0);
  state.counters["over_2x_median"] =
      static_cast<double>(std::count_if(frames.begin(), frames.end(), [&](double f) { return f > 2.0 * median; }));
  state.counters["fps"] = median > 0.0 ? 1000.0 / median : 0.0;
  state.counters["first_max_ms"] = Quantile(first, 1.0);
  state.counters["frame0_ms"] = first.empty() ? 0.0 : first.front();
  state.counters["init_ms"] = Quantile(init, 0.5);
  state.counters["insets_reused"] = reused;
  state.counters["pixels"] = static_cast<double>(drawn.x) * drawn.y;
  engine::Log::SetMinimumLevel(engine::LogLevel::Info);
}

}  // namespace

BENCHMARK(BM_WindowFrame)->Args({540, 960})->Args({1080, 1920})->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
