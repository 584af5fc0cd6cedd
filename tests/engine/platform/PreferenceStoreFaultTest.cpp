// The disk refusing under the store, through a layer under SQLite that fails the n-th write
// or sync: for every n up to the writes and syncs of a short session, the file afterwards
// holds exactly the last record a flush said was committed and is healthy, the store says
// while it fails that progress is not kept, and once the disk works again the newest record
// reaches the file without a restart.
#include "engine/core/Log.h"
#include "engine/platform/PreferenceStore.h"
#include "engine/platform/SqliteDiskShim.h"
#include "TempDir.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <optional>
#include <string>

namespace engine {
namespace {

namespace fs = std::filesystem;
namespace shim = sqlite_disk_shim;

constexpr int kCommits = 48;  // past the journal's first checkpoint

std::string Record(int i) { return R"({"Money":)" + std::to_string(i * 7) + R"(,"Details":[)" + std::string(600, ' ') + "]}"; }

// The record as a fresh connection reads the file ("" when absent), and its health.
std::pair<std::string, std::string> OnDisk(const fs::path& path) {
  std::string record, check;
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_exec(
        db, "SELECT value FROM prefs WHERE key = 'record'",
        [](void* out, int, char** v, char**) {
          *static_cast<std::string*>(out) = v[0] ? v[0] : "";
          return 0;
        },
        &record, nullptr);
    sqlite3_exec(
        db, "PRAGMA integrity_check",
        [](void* out, int, char** v, char**) {
          *static_cast<std::string*>(out) += v[0] ? v[0] : "";
          return 0;
        },
        &check, nullptr);
  }
  sqlite3_close(db);
  return {record, check};
}

struct Session {
  std::optional<int> lastCommitted;  // the record the last successful flush covered
  bool saidNotKept = false;          // the store said so while a flush failed
  bool flushFailedUnsaid = false;    // a failed flush the store did not own up to
  std::unique_ptr<PreferenceStore> store;
};

// Opens the store and commits kCommits records, one flush each.
Session Play(const fs::path& path) {
  Session s;
  s.store = PreferenceStore::Open(path);
  if (!s.store->IsPersistent()) {
    s.saidNotKept = !s.store->IsKeepingProgress();
    return s;
  }
  for (int i = 0; i < kCommits; ++i) {
    s.store->SetString("record", Record(i));
    if (s.store->Flush()) {
      s.lastCommitted = i;
    } else if (s.store->IsKeepingProgress()) {
      s.flushFailedUnsaid = true;
    } else {
      s.saidNotKept = true;
    }
  }
  return s;
}

struct Counted {
  uint64_t writes, syncs;
};

Counted CountSession() {
  testing::TempDir dir;
  shim::FailAt(shim::Fault::None, 0);
  shim::Reset();
  Session s = Play(dir / "prefs.sqlite3");
  s.store.reset();
  const auto counts = shim::Get();
  return {counts.writes, counts.syncs};
}

void CheckEveryN(shim::Fault fault, uint64_t upTo) {
  for (uint64_t n = 1; n <= upTo; ++n) {
    SCOPED_TRACE("fault " + std::to_string(static_cast<int>(fault)) + " at call " + std::to_string(n));
    testing::TempDir dir;
    const fs::path path = dir / "prefs.sqlite3";
    shim::FailAt(fault, n);
    Session s = Play(path);
    // A failed sync of a checkpoint loses nothing (the journal keeps the commits): only a
    // flush that failed must be owned up to.
    EXPECT_FALSE(s.flushFailedUnsaid) << "a failed flush while the store said progress was kept";
    if (fault != shim::Fault::Sync && shim::Failed() > 0) {
      EXPECT_TRUE(s.saidNotKept) << "the disk refused every write and the store never said so";
    }
    // The file holds the last committed record, whole.
    const auto [record, check] = OnDisk(path);
    if (s.lastCommitted) {
      EXPECT_EQ(record, Record(*s.lastCommitted));
    } else {
      EXPECT_EQ(record, "");
    }
    if (fs::exists(path)) {
      EXPECT_EQ(check, "ok");
    }

    // The disk works again: the newest record gets there without a restart.
    shim::FailAt(shim::Fault::None, 0);
    if (s.store->IsPersistent()) {
      EXPECT_TRUE(s.store->Flush());
      EXPECT_TRUE(s.store->IsKeepingProgress());
      EXPECT_EQ(OnDisk(path).first, Record(kCommits - 1));
    }
    s.store.reset();
    // And the next start reads the newest record the file holds, on a healthy file.
    auto again = PreferenceStore::Open(path);
    EXPECT_TRUE(again->IsKeepingProgress());
    if (s.store == nullptr && s.lastCommitted) {
      EXPECT_NE(again->GetString("record"), "");
    }
  }
}

class PreferenceStoreFault : public ::testing::Test {
 protected:
  void SetUp() override {
    shim::Install();
    Log::SetMinimumLevel(LogLevel::Error);
  }
  void TearDown() override {
    shim::FailAt(shim::Fault::None, 0);
    Log::SetMinimumLevel(LogLevel::Info);
  }
};

TEST_F(PreferenceStoreFault, EveryWriteOfAShortSessionFailingLeavesTheLastCommittedRecord) {
  const Counted counted = CountSession();
  ASSERT_GT(counted.writes, static_cast<uint64_t>(kCommits));
  CheckEveryN(shim::Fault::Write, counted.writes);
}

TEST_F(PreferenceStoreFault, EverySyncOfAShortSessionFailingLeavesTheLastCommittedRecord) {
  const Counted counted = CountSession();
  ASSERT_GT(counted.syncs, 0u) << "the session never checkpointed";
  CheckEveryN(shim::Fault::Sync, counted.syncs);
}

TEST_F(PreferenceStoreFault, AFullDiskAtEveryWriteLeavesTheLastCommittedRecord) {
  const Counted counted = CountSession();
  CheckEveryN(shim::Fault::Full, counted.writes);
}

// A save that cannot take a write is found when it opens, not after a session.
TEST_F(PreferenceStoreFault, ASaveThatCannotBeWrittenIsFoundAtOpen) {
  testing::TempDir dir;
  const fs::path path = dir / "prefs.sqlite3";
  { auto store = PreferenceStore::Open(path); store->SetString("record", Record(1)); ASSERT_TRUE(store->Flush()); }
  shim::FailAt(shim::Fault::Write, 1);
  auto store = PreferenceStore::Open(path);
  EXPECT_GT(shim::Failed(), 0u);
  EXPECT_FALSE(store->IsPersistent());
  EXPECT_FALSE(store->IsKeepingProgress());
  shim::FailAt(shim::Fault::None, 0);
  EXPECT_EQ(OnDisk(path).first, Record(1)) << "the save itself is left as it was";
}

}  // namespace
}  // namespace engine
