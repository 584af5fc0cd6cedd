// The developer's time-scale keys: the desktop program has them, the browser's player build
// (timeKeys off) does not, so a player's R or W never runs the game at 10x or 2x.
#include "app/AppOptions.h"
#include "app/GameSession.h"
#include "engine/core/Scene.h"
#include "engine/platform/Keyboard.h"
#include "tests/app/AppTestSupport.h"

#include <gtest/gtest.h>

namespace {

TEST(TimeKeysTest, OnlyABuildWithTheKeysLetsRAndWChangeTheGameSpeed) {
  for (const bool keys : {true, false}) {
    apptest::TempDir dir;
    app::AppOptions o;
    o.assetsDir = apptest::GameAssets();
    o.savePath = dir / "prefs.sqlite3";
    o.timeKeys = keys;
    app::GameSession session(o);
    session.Frame(1.f / 60.f);
    auto& keyboard = session.Scene().Service<engine::Keyboard>();
    keyboard.Press(engine::Key::R);
    session.Frame(1.f / 60.f);
    EXPECT_EQ(session.Scene().Time().TimeScale(), keys ? 10.f : 1.f) << "keys " << keys;
    keyboard.Press(engine::Key::W);
    session.Frame(1.f / 60.f);
    EXPECT_EQ(session.Scene().Time().TimeScale(), keys ? 2.f : 1.f) << "keys " << keys;
  }
}

}  // namespace
