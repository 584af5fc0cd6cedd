// Time away across real starts of the program, with the wall clock set by Debian's faketime:
// what a later start credits, a start soon after it, the clock set back, a jump far ahead, and
// the balance runs' switch. The monotonic clock stays real, so the store's waits are untouched.
#include "tests/app/AppTestSupport.h"

#include "tests/support/ShippedConfigs.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

using apptest::TempDir;
using nlohmann::json;

constexpr int64_t kDay = 86400;
// 2027-03-01 10:00:00 UTC.
constexpr int64_t kStart = 1803895200;

bool HaveFaketime() { return std::system("command -v faketime >/dev/null 2>&1") == 0; }

// One run of the program with the wall clock starting at `unixSeconds`.
json RunAt(int64_t unixSeconds, const std::string& args, const TempDir& dir) {
  // faketime preloads its library ahead of AddressSanitizer's runtime, which that runtime refuses
  // unless told the order is intended.
  const std::string env = "TZ=UTC DONT_FAKE_MONOTONIC=1 ASAN_OPTIONS=verify_asan_link_order=0 faketime '@" +
                          std::to_string(unixSeconds) + "'";
  const apptest::ProgramRun run = apptest::RunWithEnv(
      env, "--headless --save " + (dir / "prefs.sqlite3").string() + " --assets " + apptest::GameAssets().string() + " " + args,
      dir);
  EXPECT_EQ(run.exitCode, 0) << run.err;
  json summary = apptest::Summary(run);
  EXPECT_TRUE(summary.is_object()) << run.out << run.err;
  return summary;
}

TEST(WelcomeBackRunTest, ALaterStartPaysTheTimeAwayOnceCappedAndNeverForAClockSetBack) {
  if (!HaveFaketime()) GTEST_SKIP() << "faketime is not installed (scripts/install-deps installs it)";
  const auto& config = testing_support::ShippedConfigs().welcomeBack;
  const double share = config.Share();
  const int64_t cap = static_cast<int64_t>(config.MaxHours() * 3600.0);
  ASSERT_GT(share, 0.0);
  ASSERT_GT(cap, 3 * 3600) << "the test's three hours are under the cap";
  TempDir dir;

  const json first = RunAt(kStart, "--bot --seed 3 --frames 3600", dir);
  EXPECT_EQ(first["welcomeBack"]["credited"], 0.0) << "a new game was never away";
  const int64_t saved = first["record"]["LastSaveTime"].get<int64_t>();
  EXPECT_GE(saved, kStart);
  EXPECT_LT(saved, kStart + 600);

  // Three hours later: the share of the income rate for every second away.
  const json later = RunAt(kStart + 3 * 3600, "--frames 1", dir);
  const json& paid = later["welcomeBack"];
  const int64_t away = paid["secondsAway"].get<int64_t>();
  EXPECT_NEAR(static_cast<double>(away), 3 * 3600.0 - static_cast<double>(saved - kStart), 5.0);
  EXPECT_EQ(paid["secondsCounted"].get<int64_t>(), away);
  const double credited = paid["credited"].get<double>();
  ASSERT_GT(credited, 0.0);
  // Paid at the player's own rate: what the first minute's combat paid per second.
  EXPECT_GT(first["record"]["IncomePerSecond"].get<double>(), 0.0);
  EXPECT_EQ(paid["ratePerSecond"], first["record"]["IncomePerSecond"]);
  EXPECT_NEAR(credited, share * paid["ratePerSecond"].get<double>() * static_cast<double>(away), 1e-9 * credited);
  EXPECT_NEAR(later["record"]["Money"].get<double>(), first["record"]["Money"].get<double>() + credited, 1e-9 * credited);

  // Started again ten minutes later: the time was written when the three hours were paid, so
  // only the ten minutes count.
  const json again = RunAt(kStart + 3 * 3600 + 600, "--frames 1", dir);
  EXPECT_NEAR(static_cast<double>(again["welcomeBack"]["secondsAway"].get<int64_t>()), 600.0, 5.0);

  // The clock set back a day: nothing, the game plays, and the save keeps its later time.
  const json back = RunAt(kStart - kDay, "--bot --seed 4 --frames 600", dir);
  EXPECT_EQ(back["welcomeBack"]["credited"], 0.0);
  EXPECT_EQ(back["record"]["LastSaveTime"], again["record"]["LastSaveTime"]);

  // Two months ahead: the cap.
  const json far = RunAt(kStart + 60 * kDay, "--frames 1", dir);
  EXPECT_EQ(far["welcomeBack"]["secondsCounted"].get<int64_t>(), cap);
  EXPECT_NEAR(far["welcomeBack"]["credited"].get<double>(),
              share * far["welcomeBack"]["ratePerSecond"].get<double>() * static_cast<double>(cap),
              1e-9 * far["welcomeBack"]["credited"].get<double>());

  // A balance run counts no time away and writes no time.
  const json balance = RunAt(kStart + 120 * kDay, "--no-welcome-back --frames 60", dir);
  EXPECT_EQ(balance["welcomeBack"]["credited"], 0.0);
  EXPECT_EQ(balance["record"]["LastSaveTime"], far["record"]["LastSaveTime"]);
}

}  // namespace
