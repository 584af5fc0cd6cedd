// Saving the progress record is on the hot path: every money gain saves the whole record.
// Goals on the frame thread: one save (serialise and hand to the store) under 5 us, a frame
// with 10 saves and the end-of-frame hand-over under 0.05 ms; on the writer thread, a change
// committed within 1 ms at the 99th percentile.
//
// The store file goes to $ROADMERGE_BENCH_DIR (default: the system temp directory), so the
// commit latency can be measured on the disk that will hold the real save.
#include "engine/core/Log.h"
#include "engine/platform/PreferenceStore.h"
#include "game/storage/PlayerStorageObject.h"
#include "persistent_storage/PersistentStorage.h"
#include "persistent_storage/RecordText.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;
using PersistentStorage::PersistentStorage;
using Plugins::Code::StorageObjects::PlayerStorageObject;
using Plugins::Code::User::PlayerData;

// A record late in a game: a full 6 x 5 board and a few details in the box.
PlayerData LateGame() {
  PlayerData data;
  data.WeaponLevel = 7;
  data.CarLevel = 4;
  data.Money = 123456.78f;
  data.CurrentDetailPrice = 1450;
  data.IncomeMultiplier = 3.75f;
  data.FireRateMultiplier = 2.2f;
  data.EnemyKilled = 311;
  data.LastEnemyOrder = 5;
  data.Details.emplace();
  for (int z = 0; z < 5; ++z)
    for (int x = 0; x < 6; ++x)
      data.Details->push_back({engine::Vec3i(x, 0, z), (x + z) % 4 ? std::optional<int32_t>((x * 7 + z) % 9) : std::nullopt});
  data.DetailsInTrash = std::vector<int32_t>{2, 0, 5};
  data.TapWasShown = data.DetailMergeTutorialWasShown = true;
  return data;
}

// A store in a fresh directory, removed afterwards.
class BenchStore {
 public:
  BenchStore() {
    const char* base = std::getenv("ROADMERGE_BENCH_DIR");
    std::string pattern = ((base && *base) ? fs::path(base) : fs::temp_directory_path()).string() + "/roadmerge-bench-XXXXXX";
    dir_ = mkdtemp(pattern.data());
    store_ = engine::PreferenceStore::Open(dir_ / "prefs.sqlite3");
  }
  ~BenchStore() {
    store_.reset();
    fs::remove_all(dir_);
  }
  engine::PreferenceStore& operator*() { return *store_; }
  engine::PreferenceStore* operator->() { return store_.get(); }

 private:
  fs::path dir_;
  std::unique_ptr<engine::PreferenceStore> store_;
};

void BM_SerialiseRecord(benchmark::State& state) {
  const PlayerData data = LateGame();
  std::string text;
  for (auto _ : state) {
    text.clear();
    ::PersistentStorage::AppendJson(text, data);
    benchmark::DoNotOptimize(text.data());
  }
  state.counters["bytes"] = static_cast<double>(text.size());
}
BENCHMARK(BM_SerialiseRecord);

// The same text through a writer that keeps the board's and the box's text while they hold
// the same levels (a hit's save); with range(0) set, the board changes before every write
// (a purchase's or a merge's save).
void BM_SerialiseRecordKeepingLists(benchmark::State& state) {
  PlayerData data = LateGame();
  ::PersistentStorage::RecordText<PlayerData> writer;
  const bool boardChanges = state.range(0) != 0;
  std::string text;
  int32_t level = 0;
  for (auto _ : state) {
    data.Money += 0.25;
    if (boardChanges) (*data.Details)[0].DetailLevel = ++level % 9;
    text.clear();
    writer.Write(text, data);
    benchmark::DoNotOptimize(text.data());
  }
  state.counters["bytes"] = static_cast<double>(text.size());
}
BENCHMARK(BM_SerialiseRecordKeepingLists)->ArgName("boardChanges")->Arg(0)->Arg(1);

// One save as the holder does it: change the money, serialise, hand the text to the store.
void BM_SaveRecord(benchmark::State& state) {
  BenchStore store;
  PlayerStorageObject object = PersistentStorage::Load(PlayerStorageObject(LateGame()), *store);
  for (auto _ : state) {
    object.Data().Money += 0.25f;
    PersistentStorage::Save(object, *store);
  }
  store->EndFrame();
}
BENCHMARK(BM_SaveRecord);

// A frame of heavy fire: ten saves, then the end-of-frame hand-over to the writer thread.
void BM_FrameWithTenSaves(benchmark::State& state) {
  BenchStore store;
  PlayerStorageObject object = PersistentStorage::Load(PlayerStorageObject(LateGame()), *store);
  for (auto _ : state) {
    for (int i = 0; i < 10; ++i) {
      object.Data().Money += 0.25f;
      PersistentStorage::Save(object, *store);
    }
    store->EndFrame();
  }
  store->Flush();
  state.counters["transactions"] = static_cast<double>(store->GetStats().transactions);
}
BENCHMARK(BM_FrameWithTenSaves);

void BM_LoadRecord(benchmark::State& state) {
  auto store = engine::PreferenceStore::InMemory();
  PlayerStorageObject saved = PersistentStorage::Load(PlayerStorageObject(LateGame()), *store);
  PersistentStorage::Save(saved, *store);
  for (auto _ : state) {
    PlayerStorageObject object = PersistentStorage::Load(PlayerStorageObject(PlayerData{}), *store);
    benchmark::DoNotOptimize(object.Data().Money);
  }
}
BENCHMARK(BM_LoadRecord);

// Time from the hand-over of a frame's change to its commit, over frames a few ms apart.
void BM_CommitLatency(benchmark::State& state) {
  BenchStore store;
  PlayerStorageObject object = PersistentStorage::Load(PlayerStorageObject(LateGame()), *store);
  std::vector<double> micros;
  for (auto _ : state) {
    micros.clear();
    for (int frame = 0; frame < 2000; ++frame) {
      object.Data().Money += 1.f;
      PersistentStorage::Save(object, *store);
      const auto start = std::chrono::steady_clock::now();
      const uint64_t generation = store->EndFrame();
      while (store->GetStats().committedGeneration < generation) std::this_thread::yield();
      micros.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
  }
  std::sort(micros.begin(), micros.end());
  auto at = [&](double q) { return micros[static_cast<size_t>(q * static_cast<double>(micros.size() - 1))]; };
  state.counters["p50_us"] = at(0.50);
  state.counters["p99_us"] = at(0.99);
  state.counters["max_us"] = micros.back();
}
BENCHMARK(BM_CommitLatency)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
