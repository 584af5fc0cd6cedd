// Time away on the real scene, with the clock set by the test: what a later start credits and
// shows, and that no absence is paid twice, whatever the clock does.
#include "engine/core/Scene.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UIButton.h"
#include "game/base/NumberFormat.h"
#include "game/player/WallClock.h"
#include "game/storage/PlayerData.h"
#include "game/ui/WelcomeBackView.h"
#include "game/weapons/WelcomeBack.h"

#include "tests/support/GameSceneFixture.h"
#include "tests/support/ShippedConfigs.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using Plugins::Code::UI::NumberFormat;
using Plugins::Code::UI::WelcomeBackView;
using Plugins::Code::User::SetWallClock;
using Plugins::Code::User::Weapons::WelcomeBack;
using testing_support::GameSceneFixture;

constexpr int64_t kStart = 1'800'000'000;

WelcomeBackView& View(GameSceneFixture& game) { return *game.Scene().FindComponent<WelcomeBackView>(); }
WelcomeBack& Rule(GameSceneFixture& game) { return *game.Scene().FindComponent<WelcomeBack>(); }

// The player quits now and starts again at `when`.
void StartAgainAt(GameSceneFixture& game, SetWallClock& clock, int64_t when) {
  game.Quit();
  clock.Set(when);
  game.Restart(/*quit=*/false);
}

TEST(WelcomeBackView, ALaterStartCreditsTheTimeAwayOnceAndSaysSo) {
  auto clock = std::make_shared<SetWallClock>(kStart);
  GameSceneFixture::Options options;
  options.clock = clock;
  GameSceneFixture game(options);
  game.RunSeconds(40.f);
  EXPECT_FALSE(View(game).IsShown()) << "a new game was never away";
  EXPECT_EQ(game.Record().LastSaveTime, kStart);
  // What combat paid per second of play: the rate time away is paid at.
  const double measured = game.Record().IncomePerSecond;
  ASSERT_GT(measured, 0.0);

  // Two hours later: credited at once, saved with the new time, and shown.
  StartAgainAt(game, *clock, kStart + 2 * 3600);
  const double before = game.Record().Money;
  game.Step();
  const double rate = Rule(game).IncomeRate();
  EXPECT_EQ(rate, measured);
  const double share = testing_support::ShippedConfigs().welcomeBack.Share();
  const double credited = game.Record().Money - before;
  EXPECT_NEAR(credited, rate * share * 2 * 3600, 1e-6 * credited);
  EXPECT_EQ(Rule(game).LastCredit()->ratePerSecond, rate);
  ASSERT_TRUE(View(game).IsShown());
  EXPECT_EQ(View(game).awayText->Text(), "Away 2h 0m");
  EXPECT_EQ(View(game).amountText->Text(), "+" + NumberFormat::ShortMoney(credited));
  EXPECT_NE(game.StoredRecordText().find("\"LastSaveTime\":" + std::to_string(kStart + 2 * 3600)), std::string::npos);
  ASSERT_TRUE(game.Click(*View(game).collectButton));
  EXPECT_FALSE(View(game).IsShown());

  // Started again at once: nothing more.
  StartAgainAt(game, *clock, kStart + 2 * 3600 + 5);
  const double after = game.Record().Money;
  game.Step(5);
  EXPECT_EQ(game.Record().Money, after);
  EXPECT_FALSE(View(game).IsShown());

  // The clock set back a day: nothing, and the last save keeps its later time, so setting the
  // clock right again pays only what is really new (ten minutes).
  StartAgainAt(game, *clock, kStart - 86400);
  game.Step(5);
  EXPECT_FALSE(View(game).IsShown());
  EXPECT_EQ(game.Record().LastSaveTime, kStart + 2 * 3600 + 5);
  StartAgainAt(game, *clock, kStart + 2 * 3600 + 5 + 600);
  game.Step();
  ASSERT_TRUE(View(game).IsShown());
  EXPECT_EQ(Rule(game).LastCredit()->secondsAway, 600);
}

}  // namespace
