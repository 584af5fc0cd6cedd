// The window program end to end, through SDL's offscreen driver (a real GL context, no
// display): a counted run plays the same game as a headless one and leaves its screenshot;
// what a window needs and does not find (a display, GL 3.3, the font) ends the program with
// one message that says what is missing and how to run headless, never a crash.
#include "../AppTestSupport.h"

#include "app/ExitCodes.h"

#include <gtest/gtest.h>

#include <string>

using namespace apptest;

namespace {

const std::string kOffscreen = "SDL_VIDEODRIVER=offscreen ";

std::string Args(const TempDir& dir, const std::string& rest) {
  return "--save " + (dir / "prefs.sqlite3").string() + " --assets " + GameAssets().string() + " " + rest;
}

class WindowRunTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // On a save of its own: the runs of the test start from a new game, as their headless
    // twins do, so the whole summaries (the run's tally too) compare.
    TempDir probeDir;
    const ProgramRun probe = RunWithEnv(kOffscreen, Args(probeDir, "--frames 1"), probeDir);
    if (probe.err.find("has no window") != std::string::npos) GTEST_SKIP() << "this build has no window";
    // Only a missing GL context skips: a run that fails in any other way (a leak under the
    // sanitizers, a crash) fails the test rather than hiding it.
    if (probe.exitCode == app::kExitNoWindow) GTEST_SKIP() << "no offscreen GL context here: " << probe.err;
    ASSERT_EQ(probe.exitCode, 0) << probe.err;
  }
  TempDir dir_;
};

}  // namespace

TEST_F(WindowRunTest, ACountedRunPlaysTheHeadlessGameAndWritesItsScreenshot) {
  WriteFile(dir_ / "play.script", "wait 20\ntap\nwait 5\ntap\nwait 5\ntap\nwait 60\n");
  const std::string script = " --seed 5 --frames 240 --script " + (dir_ / "play.script").string();
  const auto shot = dir_ / "shot.png";
  const ProgramRun window = RunWithEnv(kOffscreen, Args(dir_, script + " --screenshot " + shot.string()), dir_);
  ASSERT_EQ(window.exitCode, 0) << window.err;
  const std::string png = ReadFile(shot);
  ASSERT_GT(png.size(), 1000u) << "a picture was written";
  EXPECT_EQ(png.substr(1, 3), "PNG");

  TempDir other;
  const ProgramRun headless = RunProgram(Args(other, "--headless" + script), other);
  ASSERT_EQ(headless.exitCode, 0) << headless.err;
  auto a = Summary(window), b = Summary(headless);
  ASSERT_FALSE(a.is_null()) << window.out;
  ASSERT_FALSE(b.is_null()) << headless.out;
  EXPECT_EQ(a["frames"], 240);
  // The wall clock's: the run's time and the save's.
  for (nlohmann::json* s : {&a, &b}) {
    s->erase("wallSeconds");
    (*s)["record"].erase("LastSaveTime");
  }
  EXPECT_EQ(a, b) << "the window plays the same game as the headless runner";
}

TEST_F(WindowRunTest, OpenGlEsDrawsTheGameToo) {
  // The phone's API through the same shaders (their version line chosen at load).
  const auto shot = dir_ / "es.png";
  const ProgramRun run =
      RunWithEnv(kOffscreen + "ROADMERGE_GL=es", Args(dir_, "--frames 30 --screenshot " + shot.string()), dir_);
  if (run.err.find("OpenGL ES") == std::string::npos) GTEST_SKIP() << "no OpenGL ES context here: " << run.err;
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.err.find("shader"), std::string::npos) << run.err;
  EXPECT_GT(ReadFile(shot).size(), 1000u);
}

TEST_F(WindowRunTest, MissingPiecesGiveOneClearMessageAndAFailingExitCode) {
  struct Case {
    const char* what;
    std::string env;
    std::string args;
    const char* mentions;
  };
  const Case cases[] = {
      {"no display", "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER", "", "no display"},
      {"no font", kOffscreen + "ROADMERGE_FONT_DIR=" + (dir_ / "nofonts").string(), "--frames 5", "DejaVuSans.ttf"},
  };
  for (const Case& c : cases) {
    const ProgramRun run = RunWithEnv(c.env, Args(dir_, c.args), dir_);
    EXPECT_NE(run.exitCode, 0) << c.what;
    EXPECT_NE(run.exitCode, -1) << c.what << ": ended by a signal";
    EXPECT_NE(run.err.find(c.mentions), std::string::npos) << c.what << ": " << run.err;
    EXPECT_NE(run.err.find("--headless"), std::string::npos) << c.what << ": says how to run headless";
    EXPECT_TRUE(run.out.empty()) << c.what;
  }
}

TEST_F(WindowRunTest, ADriverWithoutGl33IsRefusedWithAMessage) {
  // Mesa can be told to offer less than it has; another driver ignores this and plays.
  const ProgramRun run =
      RunWithEnv(kOffscreen + "MESA_GL_VERSION_OVERRIDE=3.0 MESA_GLES_VERSION_OVERRIDE=2.0", Args(dir_, "--frames 5"), dir_);
  if (run.exitCode == 0) GTEST_SKIP() << "this GL driver does not take Mesa's version override";
  EXPECT_EQ(run.exitCode, 3) << run.err;
  EXPECT_NE(run.err.find("OpenGL 3.3"), std::string::npos) << run.err;
  EXPECT_NE(run.err.find("--headless"), std::string::npos) << run.err;
}

TEST_F(WindowRunTest, AScreenshotThatCannotBeWrittenFailsTheRun) {
  const ProgramRun run =
      RunWithEnv(kOffscreen, Args(dir_, "--frames 5 --screenshot " + (dir_ / "no" / "such" / "dir.png").string()), dir_);
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_NE(run.err.find("dir.png"), std::string::npos) << run.err;
}

// A signal ends a window run the way closing the window does: through the quit step.
TEST_F(WindowRunTest, HangUpEndsTheRunThroughTheQuitStep) {
  const ProgramRun run = RunUntilSignal(kOffscreen, Args(dir_, "--bot --frames 100000000"), dir_ / "prefs.sqlite3",
                                        SIGHUP, 600, dir_);
  EXPECT_EQ(run.exitCode, 128 + SIGHUP);
  const auto summary = Summary(run);
  ASSERT_TRUE(summary.is_object()) << run.out;
  EXPECT_EQ(summary["saved"], true);
  TempDir other;
  const auto again = Summary(RunProgram("--headless --frames 1 --save " + (dir_ / "prefs.sqlite3").string(), other));
  ASSERT_TRUE(again.is_object());
  EXPECT_EQ(again["record"]["EnemyKilled"], summary["record"]["EnemyKilled"]);
  EXPECT_EQ(again["record"]["Details"], summary["record"]["Details"]);
}
