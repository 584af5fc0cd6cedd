// The game's sound is synthesised at the window program's start, before the first frame:
// goal, everything (every effect and the music's sections, from the shipped assets) under
// 50 ms. The music's distinct notes, then its sections, render side by side on up to four cores. Also measured apart:
// the effects, the music, and making a pitched copy of an effect (done the first time a
// pitch is asked for, on the frame thread).
#include "engine/audio/MusicLoop.h"
#include "engine/audio/SoundBank.h"
#include "engine/audio/Synth.h"
#include "game/audio/AudioAssets.h"

#include <benchmark/benchmark.h>

#include <filesystem>

namespace {

constexpr int kRate = 48000;

const Plugins::Code::Audio::AudioAssets& Assets() {
  static const auto assets =
      Plugins::Code::Audio::AudioAssets::Load(std::filesystem::path(ROADMERGE_BENCH_SOURCE_DIR) / "assets");
  return assets;
}

void BM_SynthesiseEverything(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(engine::audio::SoundBank::Render(Assets().bank, kRate));
  state.SetLabel("every effect and the music at 48 kHz");
}
BENCHMARK(BM_SynthesiseEverything)->Unit(benchmark::kMillisecond);

void BM_SynthesiseEffects(benchmark::State& state) {
  for (auto _ : state)
    for (const auto& [name, effect] : Assets().bank.effects)
      benchmark::DoNotOptimize(engine::audio::RenderEffect(effect, kRate));
}
BENCHMARK(BM_SynthesiseEffects)->Unit(benchmark::kMillisecond);

void BM_SynthesiseMusic(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(engine::audio::RenderMusic(*Assets().bank.music, kRate));
}
BENCHMARK(BM_SynthesiseMusic)->Unit(benchmark::kMillisecond);

void BM_RepitchAnEffect(benchmark::State& state) {
  const auto samples = engine::audio::RenderEffect(Assets().bank.effects.front().second, kRate);
  for (auto _ : state) benchmark::DoNotOptimize(engine::audio::Repitch(samples, 0.75f));
}
BENCHMARK(BM_RepitchAnEffect)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
