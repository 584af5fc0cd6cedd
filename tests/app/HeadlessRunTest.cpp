// Whole runs of the roadmerge program, headless: what designers, QA and CI rely on.
#include "engine/platform/InstanceLock.h"
#include "persistent_storage/Json.h"
#include "tests/app/AppTestSupport.h"

#include "tests/support/ShippedConfigs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sqlite3.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <thread>

namespace {

using apptest::RunProgram;
using apptest::Summary;
using apptest::TempDir;
using nlohmann::json;

std::string Common(const TempDir& dir) {
  return "--save " + (dir / "prefs.sqlite3").string() + " --assets " + apptest::GameAssets().string();
}

int MaxLevel(const json& board) {
  int best = -1;
  for (const auto& cell : board)
    if (cell.is_number_integer()) best = std::max(best, cell.get<int>());
  return best;
}

TEST(HeadlessRunTest, SummaryIsOneLineWithEveryKey) {
  TempDir dir;
  const auto run = RunProgram("--headless --frames 120 --seed 1 " + Common(dir), dir);
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const json s = Summary(run);
  ASSERT_TRUE(s.is_object()) << run.out;
  for (const char* key : {"frames", "simSeconds", "wallSeconds", "record", "board", "boxPanel", "enemy",
                          "bonusChoiceShown", "lesson", "tally"})
    EXPECT_TRUE(s.contains(key)) << key;
  EXPECT_EQ(s["frames"], 120);
  EXPECT_NEAR(s["simSeconds"].get<double>(), 2.0, 1e-3);
  EXPECT_TRUE(s["record"].is_object());
  EXPECT_EQ(s["board"].size(), s["record"]["Details"].size());
  // A new game: the tap lesson is on, the record says it was shown.
  EXPECT_EQ(s["lesson"], "tap");
  EXPECT_EQ(s["record"]["TapWasShown"], true);
}

// An hour of play goes by in seconds; two minutes must show the whole loop at work.
TEST(HeadlessRunTest, BotProgressesFromANewGame) {
  TempDir dir;
  const auto run = RunProgram("--headless --bot --seed 7 --frames 7200 " + Common(dir), dir);
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const json s = Summary(run);
  ASSERT_TRUE(s.is_object()) << run.out;
  const json& r = s["record"];
  // Three kills: every bonus choice was answered, as the next enemy comes only after it (by
  // default the autoplayer takes the free part while a part has a use, so the multipliers
  // may stand where they started).
  EXPECT_GE(r["EnemyKilled"].get<int>(), 3);
  // Money was earned and spent: the price rises with every purchase.
  EXPECT_GT(r["CurrentDetailPrice"].get<int>(), testing_support::ShippedConfigs().playerData.StartDetailCost());
  // Only merges make levels above 0, so an upgraded weapon proves a merge and an upgrade.
  EXPECT_GE(r["WeaponLevel"].get<int>(), 1);
  EXPECT_GE(r["CarLevel"].get<int>(), 1);
  EXPECT_TRUE(r["DetailMergeTutorialWasShown"].get<bool>());
}

TEST(HeadlessRunTest, ScriptBuysMergesAndUpgrades) {
  TempDir dir;
  apptest::WriteFile(dir / "play.txt",
                     "# the first bonus gives a detail; the second kill pays for another; both land\n"
                     "# in the open cells of a new board, (1, 0) and (1, 1)\n"
                     "tap\n"
                     "bonus detail\n"
                     "bonus income\n"
                     "click buy\n"
                     "wait 10\n"
                     "drag 1,1 1,0\n"
                     "wait 10\n"
                     "drag 1,0 weapon\n"
                     "wait 30\n");
  const auto run =
      RunProgram("--headless --frames 3600 --seed 3 --script " + (dir / "play.txt").string() + " " + Common(dir), dir);
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const json s = Summary(run);
  ASSERT_TRUE(s.is_object()) << run.out;
  const json& r = s["record"];
  EXPECT_EQ(r["WeaponLevel"], 1) << s.dump();
  const auto& prices = testing_support::ShippedConfigs().playerData;
  EXPECT_EQ(r["CurrentDetailPrice"], prices.StartDetailCost() + prices.AdditionalDetailCost()) << "one purchase";
  EXPECT_EQ(MaxLevel(s["board"]), -1) << "the merged detail went into the weapon";
  EXPECT_TRUE(r["DetailMergeTutorialWasShown"].get<bool>());
  EXPECT_TRUE(r["WeaponMergeTutorialWasShown"].get<bool>());
  // The script ended early; the game went on until the last frame.
  EXPECT_EQ(s["frames"], 3600);
}

// A script that opens with a press has it performed: nothing is on screen before the first
// frame, so the press lands on the second.
TEST(HeadlessRunTest, AFirstLineActionIsPerformed) {
  TempDir dir;
  ASSERT_EQ(RunProgram("--headless --frames 1 " + Common(dir), dir).exitCode, 0);
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open_v2((dir / "prefs.sqlite3").c_str(), &db, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(db,
                         "UPDATE prefs SET value = json_set(value, '$.Money', 100.0) WHERE key = 'PlayerStorageObject'",
                         nullptr, nullptr, nullptr),
            SQLITE_OK);
  sqlite3_close(db);
  apptest::WriteFile(dir / "play.txt", "click buy\n");
  const auto run =
      RunProgram("--headless --frames 5 --script " + (dir / "play.txt").string() + " " + Common(dir), dir);
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const json s = Summary(run);
  ASSERT_TRUE(s.is_object()) << run.out;
  // The detail stands in the first open cell of a new board.
  EXPECT_EQ(std::count(s["board"].begin(), s["board"].end(), json(0)), 1) << s["board"].dump();
  EXPECT_EQ(s["record"]["Money"], 100.0 - testing_support::ShippedConfigs().playerData.StartDetailCost());
}

// Played with a content folder smaller than the save, a run plays the record lowered to fit and
// says its progress is not saved (exit 4, "saved": false, no record claimed); the save on disk
// keeps its levels, so the full content plays them again.
TEST(HeadlessRunTest, ASmallerContentFolderLeavesTheSaveAsItWas) {
  TempDir dir;
  ASSERT_EQ(RunProgram("--headless --frames 1 " + Common(dir), dir).exitCode, 0);
  const int top = testing_support::ShippedTopWeaponLevel();
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open_v2((dir / "prefs.sqlite3").c_str(), &db, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
  const std::string raise = "UPDATE prefs SET value = json_set(value, '$.WeaponLevel', " + std::to_string(top) +
                            ", '$.CarLevel', " + std::to_string(testing_support::ShippedTopCarLevel()) +
                            ") WHERE key = 'PlayerStorageObject'";
  ASSERT_EQ(sqlite3_exec(db, raise.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_close(db);
  // The shipped content cut to its first three levels of each.
  std::filesystem::copy(apptest::GameAssets(), dir / "small", std::filesystem::copy_options::recursive);
  auto cut = [&](const std::filesystem::path& file, const char* list) {
    std::string error;
    auto j = PersistentStorage::ParseJson(apptest::ReadFile(file), error);
    ASSERT_TRUE(j) << error;
    auto& items = *list ? (*j)[list] : *j;
    while (items.size() > 3) items.erase(items.size() - 1);
    apptest::WriteFile(file, j->dump());
  };
  cut(dir / "small" / "content" / "Details.json", "levels");
  cut(dir / "small" / "content" / "Car.json", "stages");
  cut(dir / "small" / "content" / "Weapons.json", "models");
  cut(dir / "small" / "config" / "WeaponConfig.json", "");
  const auto small = RunProgram("--headless --bot --frames 600 --save " + (dir / "prefs.sqlite3").string() + " --assets " +
                                    (dir / "small").string(),
                                dir);
  EXPECT_EQ(small.exitCode, 4) << small.err;
  const json s = Summary(small);
  ASSERT_TRUE(s.is_object()) << small.out;
  EXPECT_EQ(s["saved"], false);
  EXPECT_TRUE(s["record"].is_null());
  EXPECT_NE(small.err.find("--save COPY"), std::string::npos) << small.err;
  const json back = Summary(RunProgram("--headless --frames 1 " + Common(dir), dir));
  ASSERT_TRUE(back.is_object());
  EXPECT_EQ(back["record"]["WeaponLevel"], top);
  EXPECT_EQ(back["record"]["CarLevel"], testing_support::ShippedTopCarLevel());
}

TEST(HeadlessRunTest, ScriptQuitEndsTheRunEarly) {
  TempDir dir;
  apptest::WriteFile(dir / "play.txt", "wait 30\nquit\ntap\n");
  const auto run =
      RunProgram("--headless --frames 600 --script " + (dir / "play.txt").string() + " " + Common(dir), dir);
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const json s = Summary(run);
  ASSERT_TRUE(s.is_object()) << run.out;
  EXPECT_LT(s["frames"].get<int>(), 40);
  EXPECT_EQ(s["lesson"], "tap") << "the tap after quit was never sent";
}

TEST(HeadlessRunTest, SameSeedSameRun) {
  TempDir a;
  TempDir b;
  const std::string args = "--headless --bot --seed 11 --frames 5400 ";
  auto first = Summary(RunProgram(args + Common(a), a));
  auto second = Summary(RunProgram(args + Common(b), b));
  ASSERT_TRUE(first.is_object());
  ASSERT_TRUE(second.is_object());
  // The wall clock's: the run's time and the save's.
  for (json* s : {&first, &second}) {
    s->erase("wallSeconds");
    (*s)["record"].erase("LastSaveTime");
  }
  EXPECT_EQ(first, second);
  EXPECT_GE(first["record"]["EnemyKilled"].get<int>(), 1);
}

// A second run on the same database continues the first: the record, the board, the box,
// the lessons and the place in the enemy sequence.
TEST(HeadlessRunTest, RestartContinuesFromTheSavedDatabase) {
  TempDir dir;
  const auto first = Summary(RunProgram("--headless --bot --seed 5 --frames 6000 " + Common(dir), dir));
  ASSERT_TRUE(first.is_object());
  // One frame: the start steps ran, nothing was played.
  const auto second = Summary(RunProgram("--headless --frames 1 " + Common(dir), dir));
  ASSERT_TRUE(second.is_object());
  const json& r1 = first["record"];
  const json& r2 = second["record"];
  for (const char* key : {"WeaponLevel", "CarLevel", "Money", "CurrentDetailPrice", "IncomeMultiplier",
                          "FireRateMultiplier", "EnemyKilled", "Details", "DetailsInTrash", "TapWasShown",
                          "DetailMergeTutorialWasShown", "WeaponMergeTutorialWasShown", "BoxTutorialWasShown"})
    EXPECT_EQ(r1[key], r2[key]) << key;
  EXPECT_EQ(first["board"], second["board"]);
  EXPECT_EQ(first["boxPanel"], second["boxPanel"]);
  // The order last spawned comes again, or, after the highest, the sequence starts over and
  // the first frame already spawned a lower one.
  EXPECT_LE(r2["LastEnemyOrder"].get<int>(), r1["LastEnemyOrder"].get<int>()) << r2.dump();
  // No lesson comes back once its flag is stored.
  EXPECT_EQ(second["lesson"], nullptr);
}

// A clean end leaves the record's copy equal to the record, so a record damaged on disk
// before the next start (here its last byte cut) costs nothing.
TEST(HeadlessRunTest, ARecordDamagedBetweenSessionsLoadsItsCopyAndLosesNothing) {
  TempDir dir;
  const auto first = Summary(RunProgram("--headless --bot --seed 5 --frames 3000 " + Common(dir), dir));
  ASSERT_TRUE(first.is_object());
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open_v2((dir / "prefs.sqlite3").c_str(), &db, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
  auto row = [&](const char* key) {
    std::string value;
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(db, "SELECT value FROM prefs WHERE key = ?1", -1, &stmt, nullptr);
    sqlite3_bind_text(stmt, 1, key, -1, SQLITE_STATIC);
    if (sqlite3_step(stmt) == SQLITE_ROW) value = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
    sqlite3_finalize(stmt);
    return value;
  };
  ASSERT_FALSE(row("PlayerStorageObject").empty());
  EXPECT_EQ(row("PlayerStorageObject.last"), row("PlayerStorageObject"));
  ASSERT_EQ(sqlite3_exec(db,
                         "UPDATE prefs SET value = substr(value, 1, length(value) - 1) "
                         "WHERE key = 'PlayerStorageObject'",
                         nullptr, nullptr, nullptr),
            SQLITE_OK);
  sqlite3_close(db);
  const auto run = RunProgram("--headless --frames 1 " + Common(dir), dir);
  EXPECT_NE(run.err.find("the last good record is loaded instead"), std::string::npos) << run.err;
  const auto second = Summary(run);
  ASSERT_TRUE(second.is_object()) << run.out;
  for (const char* key : {"WeaponLevel", "CarLevel", "Money", "CurrentDetailPrice", "IncomeMultiplier",
                          "FireRateMultiplier", "EnemyKilled", "Details", "DetailsInTrash", "TapWasShown",
                          "DetailMergeTutorialWasShown", "WeaponMergeTutorialWasShown", "BoxTutorialWasShown"})
    EXPECT_EQ(first["record"][key], second["record"][key]) << key;
}

TEST(HeadlessRunTest, ExampleSceneRunsHeadless) {
  TempDir dir;
  const auto run = RunProgram("--example --headless --frames 30 " + Common(dir), dir);
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const json s = Summary(run);
  ASSERT_TRUE(s.is_object()) << run.out;
  EXPECT_EQ(s["frames"], 30);
  EXPECT_EQ(s["record"], nullptr) << "nothing is stored before the first save";
}

TEST(HeadlessRunTest, BadInputExitsNonZeroAndLeavesTheSaveAlone) {
  TempDir dir;
  // A save from an earlier run, to prove that nothing touches it.
  ASSERT_EQ(RunProgram("--headless --frames 30 " + Common(dir), dir).exitCode, 0);
  const std::string before = apptest::ReadFile(dir / "prefs.sqlite3");
  ASSERT_FALSE(before.empty());
  apptest::WriteFile(dir / "bad.txt", "tap\nwait 10\ndrag 0,0 sideways\n");
  apptest::WriteFile(dir / "file", "");
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"--headless --frames 30 --turbo", "unknown option"},
      {"--headless --frames 0", "positive whole number"},
      {"--headless --frames abc", "positive whole number"},
      {"--headless", "--frames"},
      {"--headless --frames 30 --script " + (dir / "none.txt").string(), "does not exist"},
      {"--headless --frames 30 --script " + (dir / "bad.txt").string(), "line 3"},
      {"--headless --frames 30 --script " + dir.Path().string(), "is a folder, not a script"},
      {"--headless --frames 30 --frames 40", "--frames is given twice"},
  };
  for (const auto& [args, message] : cases) {
    const auto run = RunProgram(args + " " + Common(dir), dir);
    EXPECT_NE(run.exitCode, 0) << args;
    EXPECT_TRUE(run.out.empty()) << args;
    EXPECT_NE(run.err.find(message), std::string::npos) << args << " said: " << run.err;
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
  }
  // An authored value outside its range stops start-up before the save is opened.
  std::filesystem::copy(apptest::GameAssets(), dir / "assets", std::filesystem::copy_options::recursive);
  apptest::WriteFile(dir / "assets" / "config" / "RoadConfig.json", R"({"platformCount": 2000000000})");
  const auto badConfig = RunProgram("--headless --frames 30 --save " + (dir / "prefs.sqlite3").string() + " --assets " +
                                        (dir / "assets").string(),
                                    dir);
  EXPECT_NE(badConfig.exitCode, 0);
  EXPECT_TRUE(badConfig.out.empty()) << badConfig.out;
  EXPECT_NE(badConfig.err.find("RoadConfig.json: member \"platformCount\": 2000000000 is outside the range 1 to 1000"),
            std::string::npos)
      << badConfig.err;
  EXPECT_EQ(std::count(badConfig.err.begin(), badConfig.err.end(), '\n'), 1) << badConfig.err;
  // A save that cannot be written cannot start the run: exit 1, as --help lists.
  std::filesystem::create_symlink("/dev/null", dir / "device.sqlite3");
  for (const auto& [save, message] : std::vector<std::pair<std::string, std::string>>{
           {(dir / "file" / "p.sqlite3").string(), "not a folder"},
           {(dir / "device.sqlite3").string(), "is not a regular file"},
           {(dir / "missing" / "p.sqlite3").string(), "does not exist"},
       }) {
    const auto unwritable = RunProgram("--headless --frames 30 --save " + save, dir);
    EXPECT_EQ(unwritable.exitCode, 1) << save;
    EXPECT_NE(unwritable.err.find(message), std::string::npos) << unwritable.err;
  }
  EXPECT_FALSE(std::filesystem::exists("/dev/null-journal"));
  EXPECT_FALSE(std::filesystem::exists(dir / "missing"));
  // A file that passes every check and still cannot be made (root may write anywhere, but
  // not in /proc): the store would fall back to memory, so the run refuses to start.
  const auto lost = RunProgram("--headless --frames 30 --save /proc/roadmerge-no-such.sqlite3", dir);
  EXPECT_EQ(lost.exitCode, 1);
  EXPECT_TRUE(lost.out.empty()) << lost.out;
  // (Run as another user, the folder check already says /proc is not writable.)
  EXPECT_TRUE(lost.err.find("cannot save progress") != std::string::npos ||
              lost.err.find("not writable") != std::string::npos)
      << lost.err;
  EXPECT_EQ(apptest::ReadFile(dir / "prefs.sqlite3"), before);
}

// Memory running out is a message and an exit code, never an abort. The content here is within
// the content bounds but large (48,000 parts on the weapon models). The program first finds the
// smallest address-space limit under which the shipped game plays (below it the loader or the
// physics library give up before the game has a say); from there on, under rising limits, the
// large content runs out of memory inside the game's own build until it fits. A teardown that
// allocated threw again there and aborted.
TEST(HeadlessRun, RunningOutOfMemoryEndsWithAMessageNotAnAbort) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "AddressSanitizer reserves more address space than any limit here";
#else
  TempDir dir;
  std::filesystem::copy(apptest::GameAssets(), dir / "assets", std::filesystem::copy_options::recursive);
  const auto weapons = dir / "assets" / "content" / "Weapons.json";
  std::string error;
  auto json = PersistentStorage::ParseJson(apptest::ReadFile(weapons), error);
  ASSERT_TRUE(json) << error;
  const auto rows = PersistentStorage::ParseJson(R"({"name": "Rows", "repeat": {"count": 65, "position": [0, 0.01, 0]},
      "parts": [{"name": "Bolt", "shape": "Box", "repeat": {"count": 60, "position": [0.01, 0, 0]}}]})",
                                                 error);
  ASSERT_TRUE(rows) << error;
  for (auto& model : (*json)["models"]) model["parts"].push_back(*rows);
  apptest::WriteFile(weapons, json->dump());
  auto run = [&](int megabytes, const std::filesystem::path& assets) {
    return apptest::RunWithEnv("ulimit -v " + std::to_string(megabytes * 1024) + ";",
                               "--headless --frames 3 --save " + (dir / "prefs.sqlite3").string() + " --assets " + assets.string(),
                               dir);
  };
  int low = 8, high = 1024;  // the shipped game fails at `low` and plays at `high`
  ASSERT_EQ(run(high, apptest::GameAssets()).exitCode, 0);
  while (high - low > 2) {
    const int mid = (low + high) / 2;
    (run(mid, apptest::GameAssets()).exitCode == 0 ? high : low) = mid;
  }
  int failed = 0, played = 0;
  for (int megabytes = high; megabytes <= high + 160 && played < 3; megabytes += 4) {
    SCOPED_TRACE(megabytes);
    const auto big = run(megabytes, dir / "assets");
    // The shell reports a program ended by a signal as 128 + the signal.
    ASSERT_TRUE(big.exitCode >= 0 && big.exitCode < 128) << "ended by a signal (" << big.exitCode << "): " << big.err;
    if (big.exitCode == 0) {
      ++played;
      continue;
    }
    ++failed;
    EXPECT_TRUE(big.exitCode == 1 || big.exitCode == 4) << big.exitCode << ": " << big.err;
    EXPECT_NE(big.err.find("roadmerge: out of memory"), std::string::npos) << big.err;
  }
  EXPECT_GT(failed, 0) << "the large content never ran out from " << high << " MB on";
  EXPECT_GT(played, 0) << "the large content never played up to " << high + 160 << " MB";
#endif
}

// Every signal that asks the program to end (SIGTERM, SIGINT, SIGHUP when the terminal goes,
// SIGQUIT) ends the run the normal way: the frame finishes, the quit step runs, the store is
// flushed, the summary is printed and the exit code is 128 + the signal.
class StopSignalTest : public ::testing::TestWithParam<int> {};

TEST_P(StopSignalTest, EndsTheRunThroughTheQuitStep) {
  const int signal = GetParam();
  TempDir dir;
  const auto run = apptest::RunUntilSignal("", "--headless --bot --frames 100000000 " + Common(dir),
                                           dir / "prefs.sqlite3", signal, 600, dir);
  EXPECT_EQ(run.exitCode, 128 + signal);
  const json s = Summary(run);
  ASSERT_TRUE(s.is_object()) << run.out;
  EXPECT_GT(s["frames"].get<int>(), 0);
  EXPECT_LT(s["frames"].get<int>(), 100000000);
  EXPECT_EQ(s["saved"], true);
  // What the summary shows is what the database holds.
  const auto again = Summary(RunProgram("--headless --frames 1 " + Common(dir), dir));
  ASSERT_TRUE(again.is_object());
  EXPECT_EQ(again["record"]["Details"], s["record"]["Details"]);
  EXPECT_EQ(again["record"]["EnemyKilled"], s["record"]["EnemyKilled"]);
}

INSTANTIATE_TEST_SUITE_P(Signals, StopSignalTest, ::testing::Values(SIGTERM, SIGINT, SIGHUP, SIGQUIT),
                         [](const auto& param) { return std::string(sigabbrev_np(param.param)); });

// A second copy on the same save is refused before it reads or writes anything, with one
// message naming the save and the copy that holds it; the lock of a copy that died does not
// count.
TEST(HeadlessRunTest, ASecondCopyOnTheSameSaveIsRefused) {
  TempDir dir;
  ASSERT_EQ(RunProgram("--headless --frames 30 " + Common(dir), dir).exitCode, 0);
  const std::string before = apptest::ReadFile(dir / "prefs.sqlite3");
  {
    std::string error;
    auto running = engine::InstanceLock::Acquire(dir / "prefs.sqlite3", error);  // this test is the running copy
    ASSERT_NE(running, nullptr) << error;
    const auto second = RunProgram("--headless --frames 30 " + Common(dir), dir);
    EXPECT_EQ(second.exitCode, 1);
    EXPECT_TRUE(second.out.empty()) << second.out;
    EXPECT_NE(second.err.find((dir / "prefs.sqlite3").string()), std::string::npos) << second.err;
    EXPECT_NE(second.err.find("in use by another running copy (pid " + std::to_string(::getpid()) + ")"),
              std::string::npos)
        << second.err;
    EXPECT_EQ(std::count(second.err.begin(), second.err.end(), '\n'), 1) << second.err;
    EXPECT_EQ(apptest::ReadFile(dir / "prefs.sqlite3"), before);
    EXPECT_FALSE(std::filesystem::exists(dir / "prefs.sqlite3-wal"));
  }
  // The lock file stays behind with the pid of a copy that is gone: it blocks nothing.
  apptest::WriteFile(dir / "prefs.sqlite3.lock", "999999\n");
  EXPECT_EQ(RunProgram("--headless --frames 30 " + Common(dir), dir).exitCode, 0);
}

// Another process holds the database all along: the run plays on, the quit step gives up on
// the lock instead of waiting it out, says what is lost and exits 4, and the summary claims
// no progress that is not on disk.
TEST(HeadlessRunTest, ASaveLockedByAnotherProcessIsReportedAndNotClaimed) {
  TempDir dir;
  const auto first = Summary(RunProgram("--headless --frames 30 " + Common(dir), dir));
  ASSERT_TRUE(first.is_object());
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open_v2((dir / "prefs.sqlite3").c_str(), &other, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
  const auto run = RunProgram("--headless --bot --seed 2 --frames 1200 " + Common(dir), dir);
  sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(other);
  EXPECT_EQ(run.exitCode, 4) << run.err;
  const json s = Summary(run);
  ASSERT_TRUE(s.is_object()) << run.out;
  EXPECT_EQ(s["saved"], false);
  EXPECT_TRUE(s["record"].is_null()) << s["record"].dump();
  EXPECT_NE(run.err.find("progress could not be saved to " + (dir / "prefs.sqlite3").string()), std::string::npos)
      << run.err;
  EXPECT_NE(run.err.find("PlayerStorageObject"), std::string::npos) << run.err;
  // The file keeps the first run's record.
  const auto again = Summary(RunProgram("--headless --frames 1 " + Common(dir), dir));
  ASSERT_TRUE(again.is_object());
  EXPECT_EQ(again["record"]["CurrentDetailPrice"], first["record"]["CurrentDetailPrice"]);
  EXPECT_EQ(again["record"]["EnemyKilled"], first["record"]["EnemyKilled"]);
}

// On a nearly full volume (every file the program writes is capped at 64 KiB) a session of
// play still reaches the disk: the journal never grows past what the volume holds.
TEST(HeadlessRunTest, ProgressIsSavedWhenEveryFileIsCappedSmall) {
  TempDir dir;
  const std::string command = apptest::ProgramPath().string() + " --headless --bot --seed 4 --frames 5400 " +
                              Common(dir) + " >" + (dir / "out.txt").string() + " 2>/dev/null";
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    signal(SIGXFSZ, SIG_IGN);  // a write past the cap fails with EFBIG, as on a full disk
    const rlimit cap{64 * 1024, 64 * 1024};
    setrlimit(RLIMIT_FSIZE, &cap);
    execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  int status = 0;
  waitpid(child, &status, 0);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  apptest::ProgramRun run;
  run.out = apptest::ReadFile(dir / "out.txt");
  const json s = Summary(run);
  ASSERT_TRUE(s.is_object()) << run.out;
  EXPECT_EQ(s["saved"], true);
  EXPECT_GE(s["record"]["EnemyKilled"].get<int>(), 2);
  const auto again = Summary(RunProgram("--headless --frames 1 " + Common(dir), dir));
  ASSERT_TRUE(again.is_object());
  for (const char* key : {"Money", "EnemyKilled", "CurrentDetailPrice", "Details", "DetailsInTrash"})
    EXPECT_EQ(again["record"][key], s["record"][key]) << key;
}

}  // namespace
