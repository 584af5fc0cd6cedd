// What an hour of play writes to the save: bytes, write calls and syncs that reach the disk
// (counted under SQLite by engine/platform/SqliteDiskShim), and transactions, for an hour of
// headless autoplay. A headless run goes a thousand times faster than play, so its writer
// folds many frames into one transaction; here each frame's hand-over is waited for before
// the next frame, as in a game played in real time, where a commit takes far less than the
// frame's 16 ms. So every hand-over is one commit, and each is counted by what it carries,
// read from how the record changed since the one before:
//
//   purchases   the detail price rose (a part bought)
//   upgrades    the weapon or the car rose a level (a part dropped on it)
//   box         a part went into the box or came out of it
//   merges      one part fewer on the board, the box as it was
//   picks       a bonus multiplier rose, or a part came on the board for nothing (a free part)
//   moves       a part moved to another cell
//   kills       the kill count rose
//   lessons     a lesson's flag was set
//   rounds      a new round
//   hit_money   nothing but money, the next enemy's order and the income (these may wait)
//   other       the record did not change (another key)
//
// A commit that carries several is counted once, under the first of the list. The floors
// are what the commits would write at one journal page each (the page and its 24-byte
// header): all of them, and those that may not wait (all but hit_money and other).
//
//   build/bin/bench_disk                      # one hour from a new game, seed 1
//   build/bin/bench_disk --benchmark_filter=BM_DiskPerHour/10   # six minutes (10 % of an hour)
//   build/bin/bench_disk --from=SAVE          # from a copy of SAVE instead (SAVE is not touched)
#include "app/AppOptions.h"
#include "app/GameSession.h"
#include "engine/core/Log.h"
#include "engine/platform/PreferenceStore.h"
#include "engine/platform/SqliteDiskShim.h"
#include "game/storage/PlayerStorageObject.h"
#include "persistent_storage/Json.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <array>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <unistd.h>

namespace {

namespace shim = engine::sqlite_disk_shim;
using PersistentStorage::Json;

constexpr int kFramesPerHour = 216000;

std::filesystem::path gFrom;  // --from: the save to start from, else a new game

enum Cause { Purchase, Upgrade, Box, Merge, Pick, Move, Kill, Lesson, Round, HitMoney, Other, kCauses };
constexpr std::array<const char*, kCauses> kCauseNames{"purchases", "upgrades", "box",    "merges",    "picks", "moves",
                                                       "kills",     "lessons",  "rounds", "hit_money", "other"};

// Parts on the board, parts in the box.
std::pair<int, int> Parts(const Json& record) {
  int board = 0, box = 0;
  if (const auto details = record.find("Details"); details != record.end() && details->is_array())
    for (const auto& cell : *details)
      if (cell.is_object() && cell.value("DetailLevel", Json()).is_number()) ++board;
  if (const auto trash = record.find("DetailsInTrash"); trash != record.end() && trash->is_array())
    box = static_cast<int>(trash->size());
  return {board, box};
}

Cause CauseOf(const std::optional<Json>& before, const std::optional<Json>& after) {
  if (!after || !after->is_object()) return Other;
  if (!before || !before->is_object()) return Purchase;  // the first record of a new game
  if (*before == *after) return Other;
  auto changed = [&](const char* member) { return before->value(member, Json()) != after->value(member, Json()); };
  if (changed("CurrentDetailPrice")) return Purchase;
  if (changed("WeaponLevel") || changed("CarLevel")) return Upgrade;
  const auto [boardBefore, boxBefore] = Parts(*before);
  const auto [boardAfter, boxAfter] = Parts(*after);
  if (boxAfter != boxBefore) return Box;
  if (boardAfter < boardBefore) return Merge;
  if (boardAfter > boardBefore || changed("IncomeMultiplier") || changed("FireRateMultiplier")) return Pick;
  if (changed("Details")) return Move;
  if (changed("EnemyKilled")) return Kill;
  for (const char* member :
       {"TapWasShown", "DetailMergeTutorialWasShown", "WeaponMergeTutorialWasShown", "BoxTutorialWasShown"})
    if (changed(member)) return Lesson;
  if (changed("Round")) return Round;
  return HitMoney;
}

void BM_DiskPerHour(benchmark::State& state) {
  engine::Log::SetMinimumLevel(engine::LogLevel::Error);
  shim::Install();
  const auto dir = std::filesystem::temp_directory_path() / ("roadmerge-bench-disk-" + std::to_string(::getpid()));
  const int frames = static_cast<int>(kFramesPerHour * state.range(0) / 100);
  const std::string key(Plugins::Code::StorageObjects::PlayerStorageObject::kPrefKey);
  shim::Counts counts;
  uint64_t transactions = 0;
  size_t largestRecord = 0;
  int pageSize = 0;
  std::array<uint64_t, kCauses> causes{};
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
    if (!gFrom.empty()) {
      std::filesystem::copy_file(gFrom, o.savePath);
      o.welcomeBack = false;  // the save's age is not play
    }
    auto session = std::make_unique<app::GameSession>(o);
    shim::Reset();
    causes = {};
    largestRecord = 0;
    const uint64_t before = session->Store().GetStats().transactions;
    uint64_t handed = session->Store().GetStats().handedGeneration;
    std::optional<Json> last;
    std::string error;
    if (const std::string* text = session->Store().Find(key)) last = PersistentStorage::ParseJson(*text, error);
    while (!session->Done()) {
      session->Frame(1.f / 60.f);
      // Waiting, not flushing: a flush is a quit or a trip to the background, and brings the
      // record's copy up to date, which a frame of play does not.
      auto stats = session->Store().GetStats();
      for (; stats.committedGeneration < stats.handedGeneration && !stats.failing; stats = session->Store().GetStats())
        std::this_thread::sleep_for(std::chrono::microseconds(20));
      if (stats.handedGeneration == handed) continue;
      handed = stats.handedGeneration;
      std::optional<Json> now;
      if (const std::string* text = session->Store().Find(key)) {
        largestRecord = std::max(largestRecord, text->size());
        now = PersistentStorage::ParseJson(*text, error);
      }
      ++causes[CauseOf(last, now)];
      last = std::move(now);
    }
    session->Finish();
    counts = shim::Get();
    transactions = session->Store().GetStats().transactions - before;
    session.reset();
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(o.savePath.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK)
      sqlite3_exec(
          db, "PRAGMA page_size",
          [](void* out, int, char** values, char**) {
            *static_cast<int*>(out) = values[0] ? std::atoi(values[0]) : 0;
            return 0;
          },
          &pageSize, nullptr);
    sqlite3_close(db);
  }
  std::filesystem::remove_all(dir);
  const double hours = static_cast<double>(frames) / kFramesPerHour;
  state.counters["MB_per_hour"] = static_cast<double>(counts.bytesWritten) / 1e6 / hours;
  state.counters["journal_MB_per_hour"] = static_cast<double>(counts.journalBytes) / 1e6 / hours;
  state.counters["writes_per_hour"] = static_cast<double>(counts.writes) / hours;
  state.counters["syncs_per_hour"] = static_cast<double>(counts.syncs) / hours;
  state.counters["journal_syncs_per_hour"] = static_cast<double>(counts.journalSyncs) / hours;
  state.counters["commits_per_hour"] = static_cast<double>(transactions) / hours;
  state.counters["largest_record_bytes"] = static_cast<double>(largestRecord);
  const double frameBytes = pageSize + 24.0;
  const double inFrame = static_cast<double>(transactions) - static_cast<double>(causes[HitMoney] + causes[Other]);
  state.counters["floor_MB_per_hour"] = static_cast<double>(transactions) * frameBytes / 1e6 / hours;
  state.counters["in_frame_floor_MB_per_hour"] = inFrame * frameBytes / 1e6 / hours;
  for (int cause = 0; cause < kCauses; ++cause)
    state.counters[std::string("commits_") + kCauseNames[cause]] = static_cast<double>(causes[cause]) / hours;
  engine::Log::SetMinimumLevel(engine::LogLevel::Info);
}
// The argument is the share of an hour played, in percent.
BENCHMARK(BM_DiskPerHour)->Arg(100)->Arg(10)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

int main(int argc, char** argv) {
  // --from=SAVE is ours; the rest is Google Benchmark's.
  std::vector<char*> args;
  for (int i = 0; i < argc; ++i) {
    if (std::strncmp(argv[i], "--from=", 7) == 0)
      gFrom = argv[i] + 7;
    else
      args.push_back(argv[i]);
  }
  int count = static_cast<int>(args.size());
  benchmark::Initialize(&count, args.data());
  if (benchmark::ReportUnrecognizedArguments(count, args.data())) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
