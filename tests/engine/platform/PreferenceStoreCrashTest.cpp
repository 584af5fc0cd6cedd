// Kills a process that saves in a loop at seeded random moments and checks the file after
// each kill. The saving process is this test binary itself, started again in a helper mode.
#include "engine/platform/PreferenceStore.h"

#include "engine/core/Log.h"
#include "TempDir.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace engine {
namespace {

namespace fs = std::filesystem;
constexpr const char* kChildVariable = "ROADMERGE_PREFS_CRASH_CHILD";

// The record of save number `n`: its length changes so that commits touch varying pages.
std::string RecordText(int64_t n) {
  std::string text = "{\"Save\":" + std::to_string(n) + ",\"Padding\":\"";
  text.append(static_cast<size_t>(500 + (n * 37) % 3000), static_cast<char>('a' + n % 26));
  return text + "\"}";
}

// Helper mode: saves forever, reporting on the pipe every save number known to be committed.
[[noreturn]] void RunSavingChild(const char* spec) {
  const std::string text = spec;
  const auto colon = text.rfind(':');
  const fs::path path = text.substr(0, colon);
  const int reportFd = std::atoi(text.c_str() + colon + 1);
  Log::SetMinimumLevel(LogLevel::Error);

  auto store = PreferenceStore::Open(path);
  const int64_t base = std::stoll(store->GetString("counter", "0"));
  int64_t reported = 0;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  for (int64_t n = base + 1; std::chrono::steady_clock::now() < deadline; ++n) {
    // One frame: both keys change together and must be committed together.
    store->SetString("record", RecordText(n));
    store->SetString("counter", std::to_string(n));
    store->EndFrame();  // generation g carries save number base + g
    const int64_t committed = base + static_cast<int64_t>(store->GetStats().committedGeneration);
    if (committed > reported) {
      reported = committed;
      if (write(reportFd, &reported, sizeof reported) != sizeof reported) _exit(3);
    }
    if (n % 4 == 0) std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
  _exit(0);
}

[[maybe_unused]] const bool kChildMode = [] {
  if (const char* spec = std::getenv(kChildVariable)) RunSavingChild(spec);
  return false;
}();

std::string QueryOne(sqlite3* db, const char* sql) {
  std::string out;
  sqlite3_exec(
      db, sql,
      [](void* o, int, char** v, char**) {
        auto& s = *static_cast<std::string*>(o);
        if (!s.empty()) s += "\n";
        s += v[0] ? v[0] : "null";
        return 0;
      },
      &out, nullptr);
  return out;
}

TEST(PreferenceStoreCrash, FileStaysHealthyAndHoldsACommittedFrameAfterEverySigkill) {
  testing::TempDir dir;
  const fs::path path = dir / "prefs.sqlite3";
  char exe[4096];
  const ssize_t exeLength = readlink("/proc/self/exe", exe, sizeof exe - 1);
  ASSERT_GT(exeLength, 0);
  exe[exeLength] = '\0';

  std::mt19937 rng(20240611);
  std::uniform_int_distribution<int> killAfterMs(30, 220);
  int64_t lastSeen = 0;
  int roundsWithProgress = 0;
  for (int round = 0; round < 12; ++round) {
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    const std::string variable = std::string(kChildVariable) + "=" + path.string() + ":" + std::to_string(fds[1]);
    std::vector<char*> env;
    for (char** e = environ; *e; ++e)
      if (std::strncmp(*e, kChildVariable, std::strlen(kChildVariable)) != 0) env.push_back(*e);
    env.push_back(const_cast<char*>(variable.c_str()));
    env.push_back(nullptr);
    char* argv[] = {exe, nullptr};

    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      close(fds[0]);
      execve(exe, argv, env.data());
      _exit(127);
    }
    close(fds[1]);
    fcntl(fds[0], F_SETFL, O_NONBLOCK);
    int64_t committed = 0;
    auto drain = [&] {
      int64_t value;
      while (read(fds[0], &value, sizeof value) == sizeof value) committed = value;
    };
    const auto killAt = std::chrono::steady_clock::now() + std::chrono::milliseconds(killAfterMs(rng));
    while (std::chrono::steady_clock::now() < killAt) {
      drain();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    drain();
    close(fds[0]);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the saving process ended by itself, status " << status;

    if (!fs::exists(path)) continue;  // killed before it opened the store
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
    EXPECT_EQ(QueryOne(db, "PRAGMA integrity_check"), "ok") << "round " << round;
    const std::string counter = QueryOne(db, "SELECT value FROM prefs WHERE key='counter'");
    const std::string record = QueryOne(db, "SELECT value FROM prefs WHERE key='record'");
    sqlite3_close(db);
    if (counter.empty()) {
      EXPECT_EQ(committed, 0) << "a reported commit is missing, round " << round;
      continue;
    }
    const int64_t saved = std::stoll(counter);
    EXPECT_EQ(record, RecordText(saved)) << "the record and the counter of one frame disagree, round " << round;
    EXPECT_GE(saved, committed) << "a commit the process saw done was lost, round " << round;
    EXPECT_GE(saved, lastSeen);
    if (saved > lastSeen) ++roundsWithProgress;
    lastSeen = saved;
  }
  EXPECT_GE(roundsWithProgress, 6) << "too few rounds got to save anything";
  RecordProperty("LastSave", static_cast<int>(lastSeen));
  RecordProperty("RoundsWithProgress", roundsWithProgress);

  LogCapture log;
  auto store = PreferenceStore::Open(path);
  EXPECT_EQ(log.Count(LogLevel::Error, ""), 0);
  EXPECT_EQ(store->GetString("record"), RecordText(lastSeen));
}

// Runs `body` in a forked child and returns its exit status (the child ends with _exit).
template <class Body>
int InChild(Body body) {
  const pid_t child = fork();
  if (child == 0) {
    Log::SetMinimumLevel(LogLevel::Error);
    _exit(body());
  }
  int status = 0;
  waitpid(child, &status, 0);
  return status;
}

// A file of another program's schema with readable keys: opening it recovers them.
void WriteForeignFile(const fs::path& path) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(db,
                         "CREATE TABLE prefs(key TEXT, value TEXT);"
                         "INSERT INTO prefs VALUES('PlayerStorageObject', '{\"Money\":77.0}'), ('other', 'x')",
                         nullptr, nullptr, nullptr),
            SQLITE_OK);
  sqlite3_close(db);
}

// Killed at any step of a recovery, the next start still finds the recovered keys, on disk.
TEST(PreferenceStoreCrash, ARecoveryStoppedAtAnyStepLosesNothing) {
  for (const char* step : {"salvage written", "moved aside"}) {
    testing::TempDir dir;
    const fs::path path = dir / "prefs.sqlite3";
    WriteForeignFile(path);
    const int status = InChild([&] {
      PreferenceStore::SetRecoveryStepHookForTesting([&](std::string_view at) {
        if (at == step) _exit(42);  // as abrupt as a kill: no destructor, no flush
      });
      PreferenceStore::Open(path);
      return 0;
    });
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 42) << step << ": status " << status;

    {
      auto store = PreferenceStore::Open(path);
      EXPECT_EQ(store->GetString("PlayerStorageObject"), R"({"Money":77.0})") << step;
      EXPECT_EQ(store->GetString("other"), "x") << step;
    }
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    EXPECT_EQ(QueryOne(db, "SELECT value FROM prefs WHERE key='PlayerStorageObject'"), R"({"Money":77.0})") << step;
    sqlite3_close(db);
    // The foreign file is kept aside, never deleted.
    int aside = 0;
    for (const auto& entry : fs::directory_iterator(dir.Path()))
      if (entry.path().filename().string().find(".broken-") != std::string::npos &&
          !entry.path().string().ends_with("-wal") && !entry.path().string().ends_with("-shm"))
        ++aside;
    EXPECT_GE(aside, 1) << step;
  }
}

// On a nearly full disk (every file the process writes is capped, as on a small volume), a
// commit that does not fit frees the journal and goes through on the second try.
TEST(PreferenceStoreCrash, ACommitThatDoesNotFitFreesTheJournalAndSucceeds) {
  testing::TempDir dir;
  const fs::path path = dir / "prefs.sqlite3";
  const int status = InChild([&] {
    signal(SIGXFSZ, SIG_IGN);  // a write past the cap then fails with EFBIG instead of killing
    // Room for the shared-memory index (32 KiB) and little more: two commits of the record
    // never fit in the journal together, one does once the journal is emptied.
    const rlimit cap{40 * 1024, 40 * 1024};
    if (setrlimit(RLIMIT_FSIZE, &cap) != 0) return 90;
    auto store = PreferenceStore::Open(path);
    if (!store->IsPersistent()) return 91;
    int failed = 0;
    for (int i = 0; i < 24; ++i) {
      store->SetString("record", std::string(20000, static_cast<char>('a' + i)));
      if (!store->Flush()) ++failed;
    }
    return failed;
  });
  ASSERT_TRUE(WIFEXITED(status)) << status;
  EXPECT_EQ(WEXITSTATUS(status), 0) << "flushes that failed under the cap";
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
  EXPECT_EQ(QueryOne(db, "SELECT value FROM prefs WHERE key='record'"), std::string(20000, 'a' + 23));
  EXPECT_EQ(QueryOne(db, "PRAGMA integrity_check"), "ok");
  sqlite3_close(db);
}

}  // namespace
}  // namespace engine
