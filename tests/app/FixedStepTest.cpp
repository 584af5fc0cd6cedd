// The played game's clock: whatever the display's rate, the game steps at 1/60 s, as many
// steps as the time shown has earned, so a window or page session plays as a headless run.
#include "app/AppOptions.h"
#include "app/FixedStep.h"
#include "app/GameSession.h"
#include "tests/app/AppTestSupport.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>

namespace {

struct Display {
  const char* name;
  double hz;
  double jitter;  // each interval is off by up to this share, alternately early and late
};

const Display kDisplays[] = {
    {"10Hz", 10.0, 0.0}, {"30Hz", 30.0, 0.05}, {"60Hz", 60.0, 0.03}, {"120Hz", 120.0, 0.03}, {"144Hz", 144.0, 0.0},
};

double Interval(const Display& d, int frame) { return (1.0 + (frame % 2 ? d.jitter : -d.jitter)) / d.hz; }

TEST(FixedStepTest, EveryDisplayRateEarnsSixtyStepsASecond) {
  for (const Display& d : kDisplays) {
    app::FixedStep clock;
    int steps = 0, most = 0;
    double shown = 0.0;
    for (int frame = 0; shown < 10.0; ++frame) {
      const int now = clock.StepsFor(Interval(d, frame));
      steps += now;
      most = std::max(most, now);
      shown += Interval(d, frame);
    }
    EXPECT_NEAR(steps, shown * 60.0, 1.0) << d.name;
    EXPECT_LE(most, d.hz >= 60.0 ? 1 : static_cast<int>(60.0 / d.hz + 1.5)) << d.name << ": no bursts of steps";
  }
}

TEST(FixedStepTest, AStallPlaysAsATenthOfASecondAndTheTimeAwayNotAtAll) {
  app::FixedStep clock;
  EXPECT_EQ(clock.StepsFor(5.0), 6) << "a frozen tab does not rush through 300 steps";
  EXPECT_EQ(clock.StepsFor(0.0), 0);
  EXPECT_EQ(clock.StepsFor(-1.0), 0) << "a clock that went back";
  clock.StepsFor(0.01);
  clock.Reset();
  EXPECT_EQ(clock.StepsFor(0.01), 0) << "what was owed before the pause is forgotten";
}

// The game as it ends: the summary without the wall-clock figures (the run's and the save's).
nlohmann::json Played(app::GameSession& session) {
  session.Finish();
  nlohmann::json summary = nlohmann::json::parse(session.Summary(0.0));
  summary.erase("wallSeconds");
  summary["record"].erase("LastSaveTime");
  return summary;
}

TEST(FixedStepTest, ThirtySixtyAndOneHundredTwentyHertzPlayTheHeadlessGame) {
  constexpr int kSteps = 60 * 30;
  const auto options = [](const apptest::TempDir& dir) {
    app::AppOptions o;
    o.bot = true;
    o.seed = 5;
    o.assetsDir = apptest::GameAssets();
    o.savePath = dir / "prefs.sqlite3";
    return o;
  };
  apptest::TempDir headlessDir;
  app::GameSession headless(options(headlessDir));
  for (int i = 0; i < kSteps; ++i) headless.Frame(static_cast<float>(app::FixedStep::kStepSeconds));
  const nlohmann::json expected = Played(headless);
  ASSERT_GT(expected["tally"]["kills"].get<int>(), 0) << "a fight that went somewhere";

  for (const Display& d : kDisplays) {
    apptest::TempDir dir;
    app::GameSession session(options(dir));
    app::FixedStep clock;
    for (int frame = 0; session.Frames() < kSteps; ++frame) {
      const int steps = clock.StepsFor(Interval(d, frame));
      for (int i = 0; i < steps && session.Frames() < kSteps; ++i)
        session.Frame(static_cast<float>(app::FixedStep::kStepSeconds));
    }
    EXPECT_EQ(Played(session), expected) << d.name;
  }
}

}  // namespace
