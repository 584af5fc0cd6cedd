#include "engine/platform/PreferenceStore.h"

#include "engine/core/Log.h"
#include "TempDir.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <fstream>
#include <map>
#include <mutex>
#include <ostream>
#include <thread>

namespace engine {
namespace {

namespace fs = std::filesystem;
using testing::TempDir;

// Reads the committed rows straight from the file, through a connection of its own.
std::map<std::string, std::string> CommittedRows(const fs::path& path) {
  // Stays empty when the file cannot be opened or has no readable `prefs`, so callers that use
  // at() then fail with an exception.
  std::map<std::string, std::string> rows;
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT key, value FROM prefs", -1, &stmt, nullptr) == SQLITE_OK) {
      // The byte counts come from SQLite, not from a terminator, so texts with a NUL inside arrive
      // whole.
      while (sqlite3_step(stmt) == SQLITE_ROW)
        rows[std::string(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)), sqlite3_column_bytes(stmt, 0))] =
            std::string(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 1)), sqlite3_column_bytes(stmt, 1));
    }
    // Must come before the close: sqlite3_close refuses a connection that still has a statement.
    // Finalizing null, after a failed prepare, does nothing.
    sqlite3_finalize(stmt);
  }
  sqlite3_close(db);
  return rows;
}

std::string Pragma(const fs::path& path, const char* sql) {
  std::string out;
  sqlite3* db = nullptr;
  sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
  sqlite3_exec(
      db, sql,
      [](void* o, int, char** v, char**) {
        *static_cast<std::string*>(o) += v[0] ? v[0] : "null";
        // Anything but 0 would make sqlite3_exec stop with an error.
        return 0;
      },
      &out, nullptr);
  sqlite3_close(db);
  return out;
}

// Finds files by the ".broken-" in their names. A journal moved along with its database counts as
// an entry of its own, and the order is whatever the directory yields.
std::vector<fs::path> MovedAside(const fs::path& dir) {
  std::vector<fs::path> out;
  for (const auto& entry : fs::directory_iterator(dir))
    if (entry.path().filename().string().find(".broken-") != std::string::npos) out.push_back(entry.path());
  return out;
}

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Holds the writer inside its next transaction until released.
class WriterGate {
 public:
  // Runs on the writer's side of a commit. It counts the arrival before it blocks, so
  // WaitUntilEntered can return while the transaction is still held; returning true then lets the
  // commit go on.
  PreferenceStore::CommitHook Hook() {
    return [this] {
      std::unique_lock lock(mutex_);
      ++entered_;
      changed_.notify_all();
      changed_.wait(lock, [&] { return open_; });
      return true;
    };
  }
  // The count is the total since the gate was made, not the number waiting now.
  void WaitUntilEntered(int count) {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [&] { return entered_ >= count; });
  }
  // The gate stays open afterwards, so later transactions pass without stopping.
  void Open() {
    std::lock_guard lock(mutex_);
    open_ = true;
    changed_.notify_all();
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  int entered_ = 0;
  bool open_ = false;
};

TEST(PreferenceStore, KeepsValuesAcrossReopenInTheDocumentedSchema) {
  TempDir dir;
  const fs::path path = dir / "nested/dirs/prefs.sqlite3";  // directories are created
  {
    auto store = PreferenceStore::Open(path);
    ASSERT_TRUE(store->IsPersistent());
    EXPECT_FALSE(store->HasKey("a"));
    EXPECT_EQ(store->GetString("a", "fallback"), "fallback");
    store->SetString("a", "1");
    store->SetString("b", "2");
    store->SetString("a", "3");
    EXPECT_TRUE(store->HasKey("a"));
    EXPECT_EQ(store->GetString("a"), "3");  // memory changes at once
  }  // closing flushes
  // A new store has nothing in memory yet, so these values come from the file.
  auto store = PreferenceStore::Open(path);
  EXPECT_EQ(store->GetString("a"), "3");
  EXPECT_EQ(store->GetString("b"), "2");
  // WAL mode is recorded in the database file, so this separate connection sees it too.
  EXPECT_EQ(Pragma(path, "PRAGMA journal_mode"), "wal");
  EXPECT_EQ(Pragma(path, "SELECT sql FROM sqlite_master WHERE name='prefs'"),
            "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, value TEXT NOT NULL)");
}

TEST(PreferenceStore, StoresHostileKeysAndValuesVerbatim) {
  TempDir dir;
  const fs::path path = dir / "prefs.sqlite3";
  // The explicit lengths, 10 and 5, keep the bytes after the embedded NULs; a plain literal would
  // end at the first one.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"quote'key", "value with 'quotes' and \"doubles\""},
      {"x'); DROP TABLE prefs; --", "'); DELETE FROM prefs; --"},
      {"", "empty key"},
      {"empty value", ""},
      {std::string("nul\0inside", 10), std::string("a\0b\0c", 5)},
      {"unicode \xC3\xA9\xE2\x82\xAC", "\xF0\x9F\x9A\x97 car"},
      {"big", std::string(1 << 20, 'x')},
  };
  {
    auto store = PreferenceStore::Open(path);
    for (const auto& [k, v] : cases) store->SetString(k, v);
    ASSERT_TRUE(store->Flush());
  }
  const auto rows = CommittedRows(path);
  // Equal counts show that no key was cut short or merged with another, the empty key included.
  EXPECT_EQ(rows.size(), cases.size());
  auto store = PreferenceStore::Open(path);
  for (const auto& [k, v] : cases) {
    EXPECT_EQ(rows.at(k), v) << k;
    EXPECT_EQ(store->GetString(k), v) << k;
  }
}

TEST(PreferenceStore, CoalescesHandOversThatPileUpWhileTheWriterIsBusy) {
  TempDir dir;
  const fs::path path = dir / "prefs.sqlite3";
  auto store = PreferenceStore::Open(path);
  WriterGate gate;
  store->SetCommitHookForTesting(gate.Hook());

  // Generation 1 is this value alone. The five frames that follow become generations 2 to 6 while
  // the writer is held.
  store->SetString("money", "0");
  EXPECT_EQ(store->EndFrame(), 1u);
  gate.WaitUntilEntered(1);  // the writer is stuck in the first transaction
  for (int frame = 1; frame <= 5; ++frame) {
    store->SetString("money", std::to_string(frame));
    store->SetString("frame" + std::to_string(frame), "x");
    EXPECT_EQ(store->EndFrame(), static_cast<uint64_t>(frame + 1));  // returns at once
  }
  EXPECT_EQ(store->EndFrame(), 0u);  // nothing changed this frame
  // Generations are counted when handed over, but this figure moves only once a commit is done.
  EXPECT_EQ(store->GetStats().committedGeneration, 0u);
  gate.Open();
  ASSERT_TRUE(store->Flush());

  const auto stats = store->GetStats();
  EXPECT_EQ(stats.transactions, 2u);  // the held one, then the five frames in one
  EXPECT_EQ(stats.committedGeneration, 6u);
  const auto rows = CommittedRows(path);
  EXPECT_EQ(rows.at("money"), "5");
  for (int frame = 1; frame <= 5; ++frame) EXPECT_EQ(rows.count("frame" + std::to_string(frame)), 1u);
}


// Frames that hand changes over faster than the writer commits them (a headless run) may share
// commits, but none is left waiting for a flush: the writer takes what came in while it
// lingered after a commit, and what comes once it is asleep wakes it.
TEST(PreferenceStore, HandOversInQuickSuccessionAreAllCommittedWithoutAFlush) {
  TempDir dir;
  const fs::path path = dir / "prefs.sqlite3";
  auto store = PreferenceStore::Open(path);
  const auto committedBy = [&](uint64_t generation) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (store->GetStats().committedGeneration < generation && std::chrono::steady_clock::now() < deadline)
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    return store->GetStats().committedGeneration;
  };
  uint64_t last = 0;
  for (int frame = 0; frame < 300; ++frame) {
    store->SetString("money", std::to_string(frame));
    last = store->EndFrame();
  }
  EXPECT_EQ(committedBy(last), last);
  EXPECT_EQ(CommittedRows(path).at("money"), "299");
  EXPECT_LE(store->GetStats().transactions, last);

  // Long after the last commit the writer sleeps; one more change still goes by itself.
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  store->SetString("money", "final");
  last = store->EndFrame();
  EXPECT_EQ(committedBy(last), last);
  EXPECT_EQ(CommittedRows(path).at("money"), "final");
}
TEST(PreferenceStore, SettingTheSameTextCommitsNothing) {
  TempDir dir;
  auto store = PreferenceStore::Open(dir / "prefs.sqlite3");
  store->SetString("k", "v");
  ASSERT_TRUE(store->Flush());
  store->SetString("k", "v");
  EXPECT_EQ(store->EndFrame(), 0u);
  EXPECT_EQ(store->GetStats().transactions, 1u);
}

TEST(PreferenceStore, FullDiskIsLoggedOnceRetriedAndLeavesTheLastCommittedState) {
  TempDir dir;
  const fs::path path = dir / "prefs.sqlite3";
  LogCapture log;
  auto store = PreferenceStore::Open(path);
  // This small record is committed before space runs out, as the state that the failed saves must
  // leave on disk.
  store->SetString("record", "committed");
  ASSERT_TRUE(store->Flush());

  store->SetMaxPageCountForTesting(1);  // clamps to the current size: no room to grow
  const std::string big(256 * 1024, 'm');
  for (int frame = 0; frame < 5; ++frame) {
    store->SetString("record", big + std::to_string(frame));
    // A new key each round adds another 256 KiB to what is waiting, and all five must still arrive
    // after the failures.
    store->SetString("other" + std::to_string(frame), big);
    EXPECT_FALSE(store->Flush());  // returns after the failed attempt instead of hanging
  }
  // Five failed flushes, one message: the error is logged when saving starts to fail, not per
  // attempt.
  EXPECT_EQ(log.Count(LogLevel::Error, "saving failed"), 1);
  EXPECT_TRUE(log.Contains("full"));
  EXPECT_EQ(store->GetString("record"), big + "4");  // play goes on with the new values
  EXPECT_EQ(CommittedRows(path).at("record"), "committed");
  EXPECT_EQ(Pragma(path, "PRAGMA integrity_check"), "ok");

  store->SetMaxPageCountForTesting(0);  // space again
  // Nothing was set since the last failure, so this flush succeeds by saving what the failed ones
  // left behind.
  ASSERT_TRUE(store->Flush());
  EXPECT_TRUE(log.Contains("saving works again"));
  const auto rows = CommittedRows(path);
  EXPECT_EQ(rows.at("record"), big + "4");
  for (int frame = 0; frame < 5; ++frame) EXPECT_EQ(rows.count("other" + std::to_string(frame)), 1u);
}

TEST(PreferenceStore, RetriesAFailedCommitByItselfWhilePlayGoesOn) {
  TempDir dir;
  const fs::path path = dir / "prefs.sqlite3";
  LogCapture log;
  auto store = PreferenceStore::Open(path);
  std::atomic<int> refusals{3};
  // fetch_sub returns the value before the subtraction: 3, 2 and 1 refuse the commit, 0 lets the
  // fourth attempt through. That gives the 3 failed transactions expected below.
  store->SetCommitHookForTesting([&] { return refusals.fetch_sub(1) <= 0; });
  store->SetString("money", "10");
  store->EndFrame();
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  // Polls without calling Flush or changing a value, so the commit can come only from the writer's
  // own retry. The deadline turns a missing retry into a failed check instead of a hang.
  while (store->GetStats().committedGeneration < 1 && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  const auto stats = store->GetStats();
  EXPECT_EQ(stats.committedGeneration, 1u);
  EXPECT_EQ(stats.failedTransactions, 3u);
  EXPECT_EQ(log.Count(LogLevel::Error, "saving failed"), 1);
  EXPECT_EQ(CommittedRows(path).at("money"), "10");
}

TEST(PreferenceStore, NewerValueWinsOverARetriedOne) {
  TempDir dir;
  const fs::path path = dir / "prefs.sqlite3";
  LogCapture log;
  auto store = PreferenceStore::Open(path);
  std::atomic<bool> refuse{true};
  store->SetCommitHookForTesting([&] { return !refuse.load(); });
  EXPECT_TRUE(store->IsKeepingProgress());
  store->SetString("money", "1");
  EXPECT_FALSE(store->Flush());
  EXPECT_FALSE(store->IsKeepingProgress());  // the change is in memory only
  store->SetString("money", "2");
  store->EndFrame();
  refuse = false;
  ASSERT_TRUE(store->Flush());
  EXPECT_TRUE(store->IsKeepingProgress());
  EXPECT_EQ(CommittedRows(path).at("money"), "2");
}

// A change that may wait goes with the next change that may not, or by itself once it has
// waited a second of frames; quitting (a flush) takes it at once.
TEST(PreferenceStore, AChangeThatMayWaitRidesAlongOrGoesWithinASecond) {
  TempDir dir;
  const fs::path path = dir / "prefs.sqlite3";
  auto store = PreferenceStore::Open(path);
  constexpr float kFrame = 1.f / 60.f;
  using Urgency = PreferenceStore::Urgency;

  store->SetString("record", "hit 1", Urgency::CanWait);
  int frames = 0;
  while (store->EndFrame(kFrame) == 0 && frames < 600) {
    ++frames;
    store->SetString("record", "hit " + std::to_string(frames + 1), Urgency::CanWait);
  }
  EXPECT_GE(frames, 58);
  EXPECT_LE(frames, 60) << "a waiting change waits a second at most";
  ASSERT_TRUE(store->Flush());
  EXPECT_EQ(CommittedRows(path).at("record"), "hit " + std::to_string(frames + 1));

  store->SetString("record", "hit", Urgency::CanWait);
  EXPECT_EQ(store->EndFrame(kFrame), 0u);
  EXPECT_EQ(store->UnsavedKeys(), std::vector<std::string>{"record"}) << "waiting is not saved";
  store->SetString("box", "a part", Urgency::Now);
  EXPECT_NE(store->EndFrame(kFrame), 0u) << "the purchase goes in its frame and takes the hit along";
  ASSERT_TRUE(store->Flush());
  EXPECT_EQ(CommittedRows(path).at("record"), "hit");

  // A change that may not wait is not held back by a later one that may.
  store->SetString("record", "bought", Urgency::Now);
  store->SetString("record", "bought, then hit", Urgency::CanWait);
  EXPECT_NE(store->EndFrame(kFrame), 0u);
  store->SetString("record", "last hit", Urgency::CanWait);
  ASSERT_TRUE(store->Flush());
  EXPECT_EQ(CommittedRows(path).at("record"), "last hit");
}

// A kept copy goes along with a hand-over of its key once its time has passed, never in a
// hand-over of its own; a flush, and closing, make it the key's text on disk.
TEST(PreferenceStore, AKeptCopyRidesAlongWithItsKeyAndAFlushMakesItEqual) {
  TempDir dir;
  const fs::path path = dir / "prefs.sqlite3";
  constexpr float kFrame = 1.f / 60.f;
  {
    auto store = PreferenceStore::Open(path);
    // A loaded machine may take its time: what is checked is what the flushes write.
    store->SetFlushBudgetsForTesting({std::chrono::seconds(30), std::chrono::seconds(30)});
    store->KeepCopy("record", "record.copy", 1.f);
    store->KeepCopy("record", "record.other", 5.f);  // the first ask stands
    store->SetString("record", "0");
    EXPECT_EQ(store->EndFrame(kFrame), 1u);
    EXPECT_EQ(store->GetString("record.copy"), "0") << "a missing copy goes with the first hand-over";
    std::vector<std::string> copies{"0"};
    for (int frame = 1; frame <= 150; ++frame) {
      if (frame % 5 == 0) store->SetString("record", std::to_string(frame));
      EXPECT_EQ(store->EndFrame(kFrame) != 0, frame % 5 == 0) << "frame " << frame;
      if (copies.back() != store->GetString("record.copy")) copies.push_back(store->GetString("record.copy"));
    }
    EXPECT_EQ(copies, (std::vector<std::string>{"0", "60", "120"}));
    ASSERT_TRUE(store->Flush());
    auto rows = CommittedRows(path);
    EXPECT_EQ(rows.at("record.copy"), "150");
    EXPECT_EQ(rows.count("record.other"), 0u);
    const auto transactions = store->GetStats().transactions;
    ASSERT_TRUE(store->Flush());
    EXPECT_EQ(store->GetStats().transactions, transactions) << "an equal copy is not written again";
    store->SetString("record", "closing");
    EXPECT_NE(store->EndFrame(kFrame), 0u);
  }
  EXPECT_EQ(CommittedRows(path).at("record.copy"), "closing");
}

// The parameter is the full content of the file found at the store's path.
class BrokenFile : public ::testing::TestWithParam<std::string> {};

TEST_P(BrokenFile, IsMovedAsideAndPlayStartsOnAFreshStore) {
  TempDir dir;
  const fs::path path = dir / "prefs.sqlite3";
  const std::string garbage = GetParam();
  { std::ofstream(path, std::ios::binary) << garbage; }
  { std::ofstream(path.string() + "-wal", std::ios::binary) << "stale journal"; }

  LogCapture log;
  auto store = PreferenceStore::Open(path);
  EXPECT_EQ(log.Count(LogLevel::Error, "moved it to"), 1);
  ASSERT_TRUE(store->IsPersistent());
  EXPECT_FALSE(store->HasKey("anything"));

  const auto aside = MovedAside(dir.Path());
  ASSERT_EQ(aside.size(), 2u);  // the file and its journal, never deleted
  // Directory order is not fixed, so the database is told from its journal by the suffix.
  const fs::path moved = aside[0].string().ends_with("-wal") ? aside[1] : aside[0];
  EXPECT_EQ(ReadFile(moved), garbage);
  // The journal keeps the name of its database plus "-wal", the pairing by which SQLite finds it.
  EXPECT_EQ(ReadFile(moved.string() + "-wal"), "stale journal");  // never replayed onto the fresh file

  store->SetString("k", "v");
  ASSERT_TRUE(store->Flush());
  // Closes the first store before the next line opens the same file again.
  store.reset();
  EXPECT_EQ(PreferenceStore::Open(path)->GetString("k"), "v");
}

// Test names may hold only letters, digits and underscores, so the cases are named by index rather
// than by their bytes.
INSTANTIATE_TEST_SUITE_P(Contents, BrokenFile,
                         ::testing::Values(std::string("this is not a database"), std::string(4096, '\xff'),
                                           std::string(50, '\0')),
                         [](const auto& param) { return "Case" + std::to_string(param.index); });

TEST(PreferenceStore, DatabaseHeaderWithNonsenseBehindItIsMovedAside) {
  TempDir dir;
  const fs::path path = dir / "prefs.sqlite3";
  // The 16 bytes of SQLite's signature plus 4080 of filler make 4096, so a look at the signature
  // alone would accept this file.
  const std::string garbage = std::string("SQLite format 3\0", 16) + std::string(4080, '\x07');
  { std::ofstream(path, std::ios::binary) << garbage; }
  LogCapture log;
  auto store = PreferenceStore::Open(path);
  EXPECT_EQ(log.Count(LogLevel::Error, "moved it to"), 1);
  const auto aside = MovedAside(dir.Path());
  // One entry here, not two, since no journal was put beside the file.
  ASSERT_EQ(aside.size(), 1u);
  EXPECT_EQ(ReadFile(aside[0]), garbage);
  store->SetString("k", "v");
  EXPECT_TRUE(store->Flush());
}

TEST(PreferenceStore, CorruptDatabaseFailsTheQuickCheckAndReadableKeysAreKept) {
  TempDir dir;
  const fs::path path = dir / "prefs.sqlite3";
  {
    auto store = PreferenceStore::Open(path);
    // About 120,000 bytes of values, enough to spread over some thirty pages of 4096 bytes, so the
    // offset written to below lies well inside the file.
    for (int i = 0; i < 400; ++i) store->SetString("key" + std::to_string(i), std::string(300, 'a' + i % 26));
    ASSERT_TRUE(store->Flush());
  }  // closing checkpoints the journal into the file
  {
    // Scribble over a page in the middle of the table's tree.
    std::fstream file(path, std::ios::in | std::ios::out | std::ios::binary);
    // Byte 81,928. The 2000 bytes of noise end at 83,928, before the next page at 86,016, so a
    // single page is damaged and the file's header stays intact.
    file.seekp(4096 * 20 + 8);
    const std::string noise(2000, '\x5a');
    file.write(noise.data(), static_cast<std::streamsize>(noise.size()));
  }
  LogCapture log;
  auto store = PreferenceStore::Open(path);
  EXPECT_EQ(log.Count(LogLevel::Error, "moved it to"), 1);
  EXPECT_EQ(MovedAside(dir.Path()).size(), 1u);
  EXPECT_EQ(Pragma(path, "PRAGMA integrity_check"), "ok");
  // Whatever could be read was carried into the fresh file.
  const auto rows = CommittedRows(path);
  for (const auto& [key, value] : rows) EXPECT_EQ(store->GetString(key), value);
}

// Runs `sql` on the file through a connection of its own.
void Execute(const fs::path& path, const std::string& sql) {
  // Creates the file if it is missing. sqlite3_exec runs all the statements in the text, so one
  // string can build a table and fill it.
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr), SQLITE_OK);
  char* message = nullptr;
  EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &message), SQLITE_OK) << (message ? message : "") << sql;
  // The message is allocated by SQLite and must be freed with its own function; on success it is
  // null, which sqlite3_free accepts.
  sqlite3_free(message);
  sqlite3_close(db);
}

// A save deleted (or replaced) while the game runs is written again: a flush never says
// "saved" while no file holds the progress, and play goes on into the new file.
TEST(PreferenceStore, ASaveDeletedInPlayIsWrittenAgain) {
  TempDir dir;
  const fs::path path = dir / "prefs.sqlite3";
  LogCapture log;
  auto store = PreferenceStore::Open(path);
  store->SetString("record", "bought");
  store->SetString("settings", "quiet");
  ASSERT_TRUE(store->Flush());
  for (const char* suffix : {"", "-wal", "-shm"}) fs::remove(path.string() + suffix);

  EXPECT_TRUE(store->Flush()) << "nothing new, but no file held it";
  EXPECT_TRUE(fs::exists(path));
  EXPECT_TRUE(store->UnsavedKeys().empty());
  auto rows = CommittedRows(path);
  EXPECT_EQ(rows["record"], "bought");
  EXPECT_EQ(rows["settings"], "quiet");
  EXPECT_EQ(log.Count(LogLevel::Error, "deleted or replaced"), 1);

  // Deleted again between two frames of play: the next commit notices it by itself.
  fs::remove(path);
  store->SetString("record", "merged");
  store->EndFrame();
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (CommittedRows(path)["settings"] != "quiet" && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  ASSERT_TRUE(store->Flush());
  rows = CommittedRows(path);
  EXPECT_EQ(rows["record"], "merged");
  EXPECT_EQ(rows["settings"], "quiet");
  EXPECT_TRUE(store->IsKeepingProgress());
}

// When the new file cannot be taken (another running copy made it first), nothing is written
// into it and the store says the progress is not kept.
TEST(PreferenceStore, ANewFileThatIsRefusedKeepsTheProgressInMemoryAndSaysSo) {
  TempDir dir;
  const fs::path path = dir / "prefs.sqlite3";
  LogCapture log;
  auto store = PreferenceStore::Open(path);
  std::atomic<bool> refuse{true};
  store->SetNewFileHook([&](std::string& error) {
    error = "held by another copy";
    return !refuse.load();
  });
  store->SetString("record", "bought");
  ASSERT_TRUE(store->Flush());
  fs::remove(path);
  fs::remove(path.string() + "-wal");
  EXPECT_FALSE(store->Flush());
  EXPECT_FALSE(store->IsKeepingProgress());
  EXPECT_EQ(store->UnsavedKeys(), std::vector<std::string>{"record"});
  EXPECT_EQ(CommittedRows(path).count("record"), 0u);
  refuse = false;
  ASSERT_TRUE(store->Flush());
  EXPECT_TRUE(store->IsKeepingProgress());
  EXPECT_EQ(CommittedRows(path).at("record"), "bought");
}

// Only the keys asked for are read: the rows of another program sharing the file (however
// many and large) stay on disk untouched and cost nothing in memory.
TEST(PreferenceStore, ReadsOnlyTheKeysItIsAskedFor) {
  TempDir dir;
  const fs::path path = dir / "prefs.sqlite3";
  {
    auto store = PreferenceStore::Open(path);
    store->SetString("Record", "ours");
    store->SetString("Record.last", "ours before");
    store->SetString("Settings", "quiet");
    store->SetString("Recor", "not ours");
    store->SetString("other", std::string(1 << 20, 'x'));
    ASSERT_TRUE(store->Flush());
  }
  auto store = PreferenceStore::Open(path, {"Record", "Settings"});
  EXPECT_EQ(store->GetString("Record"), "ours");
  EXPECT_EQ(store->GetString("Record.last"), "ours before");
  EXPECT_EQ(store->GetString("Settings"), "quiet");
  EXPECT_FALSE(store->HasKey("Recor"));
  EXPECT_FALSE(store->HasKey("other"));
  store->SetString("Record", "ours, changed");
  ASSERT_TRUE(store->Flush());
  const auto rows = CommittedRows(path);
  EXPECT_EQ(rows.at("Record"), "ours, changed");
  EXPECT_EQ(rows.at("other").size(), 1u << 20) << "another program's row is left as it was";
}

// A commit writes whole pages to the journal: a save made with the old 4 KiB pages gets the
// store's smaller ones once, with every row kept.
TEST(PreferenceStore, AnOldSaveWithLargePagesIsRepagedKeepingItsRows) {
  TempDir dir;
  const fs::path path = dir / "prefs.sqlite3";
  Execute(path, "PRAGMA page_size=4096; PRAGMA journal_mode=WAL; "
                "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, value TEXT NOT NULL); "
                "INSERT INTO prefs VALUES('PlayerStorageObject', '{\"Money\":5.0}'), ('other', 'kept')");
  ASSERT_EQ(Pragma(path, "PRAGMA page_size"), "4096");
  {
    auto store = PreferenceStore::Open(path);
    ASSERT_TRUE(store->IsPersistent());
    EXPECT_EQ(store->GetString("other"), "kept");
    store->SetString("other", "changed");
    ASSERT_TRUE(store->Flush());
  }
  EXPECT_EQ(Pragma(path, "PRAGMA page_size"), "2048");
  EXPECT_EQ(Pragma(path, "PRAGMA journal_mode"), "wal");
  const auto rows = CommittedRows(path);
  EXPECT_EQ(rows.at("PlayerStorageObject"), R"({"Money":5.0})");
  EXPECT_EQ(rows.at("other"), "changed");
}

// A file whose `prefs` another program made accepts no saves of ours: it is moved aside like
// a broken one, and what reads as keys and values comes along.
struct ForeignCase {
  // Run on an empty path to build the file before the store first opens it.
  const char* sql;
  const char* carried;  // the text of "PlayerStorageObject" that comes along
};

// Named in test lists by the table it finds, not by the bytes of two pointers.
void PrintTo(const ForeignCase& c, std::ostream* os) { *os << c.sql; }

class ForeignSchema : public ::testing::TestWithParam<ForeignCase> {};

// Follows one foreign file through recovery, a save and a reopen, which shows that the replacement
// is accepted as our own schema.
TEST_P(ForeignSchema, IsMovedAsideAndItsReadableKeysAreCarriedOver) {
  TempDir dir;
  const fs::path path = dir / "prefs.sqlite3";
  Execute(path, GetParam().sql);
  LogCapture log;
  auto store = PreferenceStore::Open(path);
  EXPECT_EQ(log.Count(LogLevel::Error, "not our schema"), 1);
  ASSERT_TRUE(store->IsPersistent());
  ASSERT_EQ(MovedAside(dir.Path()).size(), 1u);
  EXPECT_EQ(store->GetString("PlayerStorageObject"), GetParam().carried);
  // Joins the definitions of everything in the new file, so a leftover view, trigger or extra
  // table would show up. The index SQLite makes for the primary key has a null definition and is
  // filtered out.
  EXPECT_EQ(Pragma(path, "SELECT group_concat(sql, ' | ') FROM sqlite_master WHERE sql IS NOT NULL"),
            "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, value TEXT NOT NULL)");
  // Read before any Flush: the carried rows are already committed when Open returns.
  EXPECT_EQ(CommittedRows(path).at("PlayerStorageObject"), GetParam().carried) << "carried over onto the disk";

  store->SetString("PlayerStorageObject", R"({"Money":6.0})");
  ASSERT_TRUE(store->Flush());
  store.reset();
  EXPECT_EQ(PreferenceStore::Open(path)->GetString("PlayerStorageObject"), R"({"Money":6.0})");
}

// In order: columns without constraints, an extra required column that a plain key and value
// insert cannot fill, a view in place of a table, a strict integer column whose 5 is carried as
// the text "5", and a trigger that aborts updates. The last has exactly our table definition, so
// comparing that text alone would not find it.
INSTANTIATE_TEST_SUITE_P(
    Schemas, ForeignSchema,
    ::testing::Values(
        ForeignCase{"CREATE TABLE prefs(key TEXT, value TEXT);"
                    "INSERT INTO prefs VALUES('PlayerStorageObject', '{\"Money\":5.0}')",
                    R"({"Money":5.0})"},
        ForeignCase{"CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, value TEXT NOT NULL, owner TEXT NOT NULL);"
                    "INSERT INTO prefs VALUES('PlayerStorageObject', '{\"Money\":5.0}', 'someone')",
                    R"({"Money":5.0})"},
        ForeignCase{"CREATE TABLE data(k TEXT, v TEXT); INSERT INTO data VALUES('PlayerStorageObject', '{\"Money\":5.0}');"
                    "CREATE VIEW prefs AS SELECT k AS key, v AS value FROM data",
                    R"({"Money":5.0})"},
        ForeignCase{"CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL) STRICT;"
                    "INSERT INTO prefs VALUES('PlayerStorageObject', 5)",
                    "5"},
        ForeignCase{"CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, value TEXT NOT NULL);"
                    "INSERT INTO prefs VALUES('PlayerStorageObject', '{\"Money\":5.0}');"
                    "CREATE TRIGGER keep BEFORE UPDATE ON prefs BEGIN SELECT RAISE(ABORT, 'read only'); END",
                    R"({"Money":5.0})"}),
    [](const auto& param) { return "Case" + std::to_string(param.index); });

// The journal is checkpointed every few pages and cut back after: a small record saved many
// times never needs more than a few dozen kilobytes beside the file.
// A save named near the file-name limit is moved aside like any other, its readable keys
// salvaged on the way (the salvage and the aside names are cut to fit): the longest name the
// command line takes is 247 bytes, so that "-journal" still fits.
class LongName : public ::testing::TestWithParam<size_t> {};

TEST_P(LongName, ABrokenSaveIsStillMovedAsideWithItsKeys) {
  TempDir dir;
  const fs::path path = dir / (std::string(GetParam() - std::string_view(".sqlite3").size(), 's') + ".sqlite3");
  Execute(path, "CREATE TABLE prefs(key TEXT, value TEXT); INSERT INTO prefs VALUES('PlayerStorageObject', '{\"Money\":5.0}')");
  LogCapture log;
  auto store = PreferenceStore::Open(path);
  EXPECT_EQ(log.Count(LogLevel::Error, "moved it to"), 1);
  ASSERT_TRUE(store->IsPersistent());
  ASSERT_EQ(MovedAside(dir.Path()).size(), 1u);
  for (const auto& entry : fs::directory_iterator(dir.Path())) EXPECT_LE(entry.path().filename().string().size(), 255u);
  EXPECT_EQ(CommittedRows(path).at("PlayerStorageObject"), R"({"Money":5.0})");
  store->SetString("k", "v");
  ASSERT_TRUE(store->Flush());
  store.reset();
  EXPECT_EQ(PreferenceStore::Open(path)->GetString("k"), "v");
}

INSTANTIATE_TEST_SUITE_P(Lengths, LongName, ::testing::Values(size_t{200}, size_t{233}, size_t{240}, size_t{247}),
                         [](const auto& param) { return "Bytes" + std::to_string(param.param); });

// The journal is checkpointed every few pages and cut back after: a small record saved many
// times never needs more than a few dozen kilobytes beside the file.
TEST(PreferenceStore, TheJournalStaysSmallOverManyCommits) {
  TempDir dir;
  const fs::path path = dir / "prefs.sqlite3";
  auto store = PreferenceStore::Open(path);
  uintmax_t largest = 0;
  for (int i = 0; i < 1500; ++i) {
    // Some 1.5 MB of values pass through over the loop, against a limit of 96 KiB for the journal.
    store->SetString("record", std::string(1000, static_cast<char>('a' + i % 26)) + std::to_string(i));
    ASSERT_TRUE(store->Flush());
    std::error_code ec;
    // With an error code, file_size does not throw for a missing file but returns the largest
    // uintmax_t, which would then fail the upper limit below.
    largest = std::max(largest, fs::file_size(path.string() + "-wal", ec));
  }
  EXPECT_GT(largest, 0u);
  EXPECT_LE(largest, 96u * 1024) << "the journal grew to " << largest << " bytes";
}

// Another process holding the file: the flush gives up instead of waiting it out, says what
// is not saved, and a later flush saves it once the file is free.
TEST(PreferenceStore, AFileLockedByAnotherConnectionFailsTheFlushAndNamesWhatIsUnsaved) {
  TempDir dir;
  const fs::path path = dir / "prefs.sqlite3";
  LogCapture log;
  auto store = PreferenceStore::Open(path);
  store->SetString("money", "1");
  ASSERT_TRUE(store->Flush());
  EXPECT_TRUE(store->UnsavedKeys().empty());

  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open_v2(path.c_str(), &other, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
  // Takes the write lock at once, without changing anything. In WAL mode others can still read,
  // but the store's writer cannot commit until the rollback.
  ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
  store->SetString("money", "2");
  store->SetString("box", "[1]");
  EXPECT_FALSE(store->Flush());
  // The keys come in name order, although "money" was set first.
  EXPECT_EQ(store->UnsavedKeys(), (std::vector<std::string>{"box", "money"}));
  EXPECT_TRUE(log.Contains("locked"));
  EXPECT_EQ(store->GetString("money"), "2");

  sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(other);
  // No value is set again in between; the flush picks up the two keys that the failed one left
  // unsaved.
  ASSERT_TRUE(store->Flush());
  EXPECT_TRUE(store->UnsavedKeys().empty());
  EXPECT_EQ(CommittedRows(path).at("money"), "2");
}

// A write that is slow but under way (a slow card, a machine busy with other work) is waited
// for instead of being reported as lost; one that never ends is still given up on in time.
// The budgets are set per case and the flush comes while the commit is already writing, so
// that nothing races wall time: a write that outlasts the flush's budget (a millisecond) is
// still waited for while it writes, and one that never ends by itself (held until the flush
// has returned) is given up on at the slow-write budget.
TEST(PreferenceStore, AFlushWaitsForASlowWriteButNotForever) {
  using std::chrono::milliseconds;
  struct Case {
    const char* what;
    PreferenceStore::FlushBudgets budgets;
    bool stalled;  // the write is held until the flush returned
    bool saved;
  };
  for (const Case& c : {Case{"slow", {milliseconds(1), milliseconds(3600 * 1000)}, false, true},
                        Case{"stalled", {milliseconds(1), milliseconds(20)}, true, false}}) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    const fs::path path = dir / "prefs.sqlite3";
    auto store = PreferenceStore::Open(path);
    store->SetFlushBudgetsForTesting(c.budgets);
    WriterGate gate;  // open: it only counts the writer's entries
    gate.Open();
    std::atomic<bool> held{c.stalled};
    store->SetCommitHookForTesting([&, enter = gate.Hook()] {
      enter();  // says it is writing
      if (!c.stalled) std::this_thread::sleep_for(milliseconds(50));  // well past the flush's budget
      while (held.load()) std::this_thread::sleep_for(milliseconds(1));
      return true;
    });
    store->SetString("money", "7");
    store->EndFrame();           // the writer takes it by itself
    gate.WaitUntilEntered(1);    // and is writing when the flush comes
    EXPECT_EQ(store->Flush(), c.saved);
    held = false;
    store.reset();  // the stalled write ends here, and then it is on disk too
    EXPECT_EQ(CommittedRows(path).at("money"), "7");
  }
}

TEST(PreferenceStore, ClosingWhileTheFileIsLockedLogsTheKeysItCouldNotSave) {
  TempDir dir;
  const fs::path path = dir / "prefs.sqlite3";
  auto store = PreferenceStore::Open(path);
  store->SetString("money", "1");
  ASSERT_TRUE(store->Flush());
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open_v2(path.c_str(), &other, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
  LogCapture log;
  store->SetString("money", "2");
  EXPECT_FALSE(store->Flush());
  // The other connection still holds the lock, so the last chance to save fails as well and the
  // loss has to be logged by key.
  store.reset();
  EXPECT_EQ(log.Count(LogLevel::Error, "closed without saving the newest text of \"money\""), 1);
  sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(other);
  // The last committed text survives; the unsaved "2" existed in memory alone and went with the
  // store.
  EXPECT_EQ(CommittedRows(path).at("money"), "1");
}

TEST(PreferenceStore, InMemoryStoreNeedsNoFile) {
  auto store = PreferenceStore::InMemory();
  EXPECT_FALSE(store->IsPersistent());
  EXPECT_TRUE(store->IsKeepingProgress());  // nothing was meant to reach a file
  store->SetString("k", "v");
  EXPECT_EQ(store->EndFrame(), 1u);
  EXPECT_TRUE(store->Flush());
  EXPECT_EQ(store->GetString("k"), "v");
  ASSERT_NE(store->Find("k"), nullptr);
  EXPECT_EQ(store->Find("missing"), nullptr);
}

TEST(PreferenceStore, UnusableDirectoryFallsBackToMemory) {
  TempDir dir;
  { std::ofstream(dir / "file") << "x"; }
  LogCapture log;
  auto store = PreferenceStore::Open(dir / "file" / "prefs.sqlite3");  // parent is a file
  EXPECT_FALSE(store->IsPersistent());
  EXPECT_FALSE(store->IsKeepingProgress());
  EXPECT_EQ(log.Count(LogLevel::Error, "memory only"), 1);
  store->SetString("k", "v");
  EXPECT_EQ(store->GetString("k"), "v");
}

TEST(PreferenceStore, DefaultPathFollowsTheDataHome) {
  const char* oldXdg = std::getenv("XDG_DATA_HOME");
  // Copied, because the pointer from getenv may no longer be valid once setenv changes the
  // variable.
  const std::string savedXdg = oldXdg ? oldXdg : "";
  setenv("XDG_DATA_HOME", "/data/home", 1);
  EXPECT_EQ(PreferenceStore::DefaultPath(), fs::path("/data/home/roadmerge/prefs.sqlite3"));
  // Without the variable, the path falls back to .local/share under HOME.
  unsetenv("XDG_DATA_HOME");
  if (const char* home = std::getenv("HOME")) {
    EXPECT_EQ(PreferenceStore::DefaultPath(), fs::path(home) / ".local/share/roadmerge/prefs.sqlite3");
  }
  // The environment belongs to the whole test process, so the old value is put back for later
  // tests. If there was none, the unsetenv above has already restored that state.
  if (oldXdg) setenv("XDG_DATA_HOME", savedXdg.c_str(), 1);
}

}  // namespace
}  // namespace engine
