// Whole runs of the roadmerge program, headless: what designers, QA and CI rely on.
#include "tests/app/AppTestSupport.h"

#include <gtest/gtest.h>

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
  EXPECT_GE(r["EnemyKilled"].get<int>(), 3);
  // Money was earned and spent: the price rises with every purchase.
  EXPECT_GT(r["CurrentDetailPrice"].get<int>(), 10);
  // Only merges make levels above 0, so an upgraded weapon proves a merge and an upgrade.
  EXPECT_GE(r["WeaponLevel"].get<int>(), 1);
  EXPECT_GE(r["CarLevel"].get<int>(), 1);
  // Bonuses were picked: some multiplier moved from its start.
  EXPECT_GT(r["IncomeMultiplier"].get<double>() + r["FireRateMultiplier"].get<double>(), 2.0);
  EXPECT_TRUE(r["DetailMergeTutorialWasShown"].get<bool>());
}

TEST(HeadlessRunTest, ScriptBuysMergesAndUpgrades) {
  TempDir dir;
  apptest::WriteFile(dir / "play.txt",
                     "# the first kill pays for a detail; the bonus gives another\n"
                     "tap\n"
                     "bonus detail\n"
                     "click buy\n"
                     "wait 10\n"
                     "drag 0,1 0,0\n"
                     "wait 10\n"
                     "drag 0,0 weapon\n"
                     "wait 30\n");
  const auto run =
      RunProgram("--headless --frames 3600 --seed 3 --script " + (dir / "play.txt").string() + " " + Common(dir), dir);
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const json s = Summary(run);
  ASSERT_TRUE(s.is_object()) << run.out;
  const json& r = s["record"];
  EXPECT_EQ(r["WeaponLevel"], 1) << s.dump();
  EXPECT_EQ(r["CurrentDetailPrice"], 16);  // one purchase: 10, then + 6
  EXPECT_EQ(MaxLevel(s["board"]), -1) << "the merged detail went into the weapon";
  EXPECT_TRUE(r["DetailMergeTutorialWasShown"].get<bool>());
  EXPECT_TRUE(r["WeaponMergeTutorialWasShown"].get<bool>());
  // The script ended early; the game went on until the last frame.
  EXPECT_EQ(s["frames"], 3600);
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
  first.erase("wallSeconds");
  second.erase("wallSeconds");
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
  // The order last spawned comes again (or the sequence starts over after the highest).
  EXPECT_TRUE(r2["LastEnemyOrder"] == r1["LastEnemyOrder"] || r2["LastEnemyOrder"] == 0) << r2.dump();
  // No lesson comes back once its flag is stored.
  EXPECT_EQ(second["lesson"], nullptr);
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
  const auto unwritable = RunProgram("--headless --frames 30 --save " + (dir / "file" / "p.sqlite3").string(), dir);
  EXPECT_NE(unwritable.exitCode, 0);
  EXPECT_NE(unwritable.err.find("not a folder"), std::string::npos) << unwritable.err;
  // A folder that passes every check and still cannot be made (root may write anywhere, but
  // not below /proc): the store would fall back to memory, so the run refuses to start.
  const auto lost = RunProgram("--headless --frames 30 --save /proc/roadmerge-no-such/p.sqlite3", dir);
  EXPECT_NE(lost.exitCode, 0);
  EXPECT_TRUE(lost.out.empty()) << lost.out;
  // (Run as another user, the folder check already says /proc is not writable.)
  EXPECT_TRUE(lost.err.find("cannot save progress") != std::string::npos ||
              lost.err.find("not writable") != std::string::npos)
      << lost.err;
  EXPECT_EQ(apptest::ReadFile(dir / "prefs.sqlite3"), before);
}

// SIGTERM (and SIGINT) end the run the normal way: the frame finishes, the quit step runs, the
// store is flushed and the summary is printed.
TEST(HeadlessRunTest, TerminationSignalQuitsCleanly) {
  TempDir dir;
  const auto out = dir / "out.txt";
  const std::string command = apptest::ProgramPath().string() + " --headless --bot --frames 100000000 " +
                              Common(dir) + " >" + out.string() + " 2>/dev/null & echo $!";
  FILE* pipe = ::popen(command.c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  int pid = 0;
  ASSERT_EQ(std::fscanf(pipe, "%d", &pid), 1);
  ::pclose(pipe);
  std::this_thread::sleep_for(std::chrono::milliseconds(800));
  ASSERT_EQ(::kill(pid, SIGTERM), 0);
  // The process is not our child: wait for its summary line instead of its exit.
  apptest::ProgramRun run;
  for (int i = 0; i < 400; ++i) {
    run.out = apptest::ReadFile(out);
    if (!run.out.empty() && run.out.back() == '\n') break;
    std::this_thread::sleep_for(std::chrono::milliseconds(25));
  }
  const json s = Summary(run);
  ASSERT_TRUE(s.is_object()) << run.out;
  EXPECT_GT(s["frames"].get<int>(), 0);
  EXPECT_LT(s["frames"].get<int>(), 100000000);
  // What the summary shows is what the database holds.
  const auto again = Summary(RunProgram("--headless --frames 1 " + Common(dir), dir));
  ASSERT_TRUE(again.is_object());
  EXPECT_EQ(again["record"]["Details"], s["record"]["Details"]);
  EXPECT_EQ(again["record"]["EnemyKilled"], s["record"]["EnemyKilled"]);
}

}  // namespace
