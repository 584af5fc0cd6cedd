// Reading an object of many members, as a stored record or a configuration file holding
// members the game does not know: the time must grow with the members, not with their
// square (it was 7 s for 100,000 members before the reader appended them).
//
//   build/bin/bench_json_members
#include "persistent_storage/Json.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

std::string ObjectOf(int64_t members) {
  std::string text = "{";
  for (int64_t i = 0; i < members; ++i) text += (i ? ",\"m" : "\"m") + std::to_string(i) + "\":" + std::to_string(i);
  return text + "}";
}

void BM_ReadStoredObject(benchmark::State& state) {
  const std::string text = ObjectOf(state.range(0));
  for (auto _ : state) {
    std::string error;
    bool trailing = false;
    benchmark::DoNotOptimize(PersistentStorage::ParseStoredJson(text, error, trailing));
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_ReadStoredObject)->RangeMultiplier(2)->Range(12500, 100000)->Complexity()->Unit(benchmark::kMillisecond);

void BM_ReadAuthoredObject(benchmark::State& state) {
  const std::string text = ObjectOf(state.range(0));
  for (auto _ : state) {
    std::string error;
    benchmark::DoNotOptimize(PersistentStorage::ParseJson(text, error));
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_ReadAuthoredObject)->RangeMultiplier(2)->Range(12500, 100000)->Complexity()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
