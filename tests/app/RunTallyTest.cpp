// The summary's tally of what happened during a run, as the balance report reads it: two runs
// chained on one save, the second counting only its own play.
#include "tests/app/AppTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <utility>

namespace {

using apptest::RunProgram;
using apptest::Summary;
using apptest::TempDir;
using nlohmann::json;

std::string Common(const TempDir& dir) {
  return "--save " + (dir / "prefs.sqlite3").string() + " --assets " + apptest::GameAssets().string();
}

// The highest level of `kind` among the reached entries, or -1; checks that the times rise
// and lie within the run.
int HighestReached(const json& tally, const std::string& kind, double simSeconds) {
  int highest = -1;
  double last = 0.0;
  for (const json& r : tally["reached"]) {
    const double t = r["simSeconds"].get<double>();
    EXPECT_GE(t, last) << r.dump();
    EXPECT_LE(t, simSeconds + 1e-3) << r.dump();
    last = t;
    if (r["kind"] != kind) continue;
    EXPECT_GT(r["level"].get<int>(), highest) << "a level is reached once, going up: " << tally.dump();
    highest = r["level"].get<int>();
  }
  return highest;
}

TEST(RunTallyTest, ChainedRunsEachCountTheirOwnPlay) {
  TempDir dir;
  // Income bonuses, so that the picks show in the multipliers the tally reads.
  const json first =
      Summary(RunProgram("--headless --bot --bot-bonus income --seed 3 --frames 5400 " + Common(dir), dir));
  ASSERT_TRUE(first.is_object());
  const json& r1 = first["record"];
  const json& t1 = first["tally"];
  ASSERT_TRUE(t1.is_object()) << first.dump();

  // From a new game: everything in the record was earned, bought and reached in this run.
  EXPECT_EQ(t1["kills"], r1["EnemyKilled"]);
  EXPECT_GT(t1["kills"].get<int>(), 0);
  EXPECT_GT(t1["purchases"].get<int>(), 0);
  // Every gain counts, also what was spent again: the end balance is what is left of it.
  const double earned1 = t1["moneyEarned"].get<double>();
  EXPECT_GT(earned1, r1["Money"].get<double>());
  EXPECT_NEAR(earned1 - t1["moneySpent"].get<double>(), r1["Money"].get<double>(), 0.5);
  EXPECT_GT(t1["incomeBonuses"].get<int>() + t1["fireRateBonuses"].get<int>(), 0);
  const double sim1 = first["simSeconds"].get<double>();
  // One time per kill and per purchase, in order, within the run: the session pace is read
  // from them.
  for (const auto& [list, count] : {std::pair{"killTimes", "kills"}, std::pair{"purchaseTimes", "purchases"}}) {
    ASSERT_TRUE(t1[list].is_array()) << t1.dump();
    EXPECT_EQ(t1[list].size(), t1[count].get<size_t>()) << list;
    EXPECT_TRUE(std::is_sorted(t1[list].begin(), t1[list].end())) << list;
    if (!t1[list].empty()) {
      EXPECT_GT(t1[list].front().get<double>(), 0.0) << list;
      EXPECT_LE(t1[list].back().get<double>(), sim1 + 1e-3) << list;
    }
  }
  EXPECT_GT(t1["merges"].get<int>(), 0) << "a new game merges its first parts";
  EXPECT_EQ(HighestReached(t1, "weapon", sim1), r1["WeaponLevel"].get<int>());
  EXPECT_EQ(HighestReached(t1, "car", sim1), r1["CarLevel"].get<int>());
  EXPECT_GE(HighestReached(t1, "detail", sim1), r1["WeaponLevel"].get<int>()) << "the weapon took a detail of its level";

  const json second = Summary(RunProgram("--headless --bot --seed 4 --frames 5400 " + Common(dir), dir));
  ASSERT_TRUE(second.is_object());
  const json& r2 = second["record"];
  const json& t2 = second["tally"];
  EXPECT_EQ(t2["kills"].get<int>(), r2["EnemyKilled"].get<int>() - r1["EnemyKilled"].get<int>());
  EXPECT_GT(t2["kills"].get<int>(), 0);
  EXPECT_NEAR(r1["Money"].get<double>() + t2["moneyEarned"].get<double>() - t2["moneySpent"].get<double>(),
              r2["Money"].get<double>(), 0.5);
  // What the save already had is not reached again.
  const double sim2 = second["simSeconds"].get<double>();
  const int weapon = HighestReached(t2, "weapon", sim2);
  EXPECT_TRUE(weapon == -1 || weapon > r1["WeaponLevel"].get<int>()) << t2.dump();
  const int car = HighestReached(t2, "car", sim2);
  EXPECT_TRUE(car == -1 || car > r1["CarLevel"].get<int>()) << t2.dump();
}

}  // namespace
