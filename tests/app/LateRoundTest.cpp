// A late round played from its start by the autoplayer, in-process: forty rounds of boosts make
// the round complete in fewer kills than the first, and it must still meet every enemy tier and
// road look before its workshop completes (the player who keeps rebuilding keeps meeting the
// whole game). A round of play is a couple of hours of game frames: a few seconds here.
#include "app/AppOptions.h"
#include "app/GameSession.h"
#include "game/player/PlayerDataHolder.h"
#include "game/storage/PlayerData.h"
#include "scenes/GameConfigs.h"
#include "scenes/GameSceneProbe.h"
#include "tests/app/AppTestSupport.h"
#include "tests/support/LateSave.h"
#include "tests/support/ShippedConfigs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>

namespace {

constexpr float kFrame = 1.f / 60.f;

TEST(LateRoundTest, TheFortiethRoundMeetsEveryTierAndLookBeforeItsWorkshopCompletes) {
  const scenes::GameConfigs& configs = testing_support::ShippedConfigs();
  const int round = 40;
  int32_t lastUnlock = 0;
  for (const auto& tier : configs.content.enemies.tiers) lastUnlock = std::max(lastUnlock, tier.fromKills);
  for (const auto& look : configs.content.road.looks) lastUnlock = std::max(lastUnlock, look.fromKills);
  const int topWeapon = configs.weapons.back().Level();
  const int topCar = static_cast<int>(configs.content.car.stages.size()) - 1;

  // The record a rebuild into round 40 leaves: a new game's workshop with the round's boost,
  // the lessons long seen.
  const auto& start = configs.playerData;
  Plugins::Code::User::PlayerData data;
  data.WeaponLevel = start.WeaponLevel();
  data.CarLevel = start.CarLevel();
  data.Money = start.Money();
  data.CurrentDetailPrice = start.StartDetailCost();
  data.IncomeMultiplier = start.StartEnemyDeathBonusMultiplier() * configs.rebuild.MoneyBoost(round);
  data.FireRateMultiplier = start.StartFireRateMultiplier() * configs.rebuild.FireRateBoost(round);
  data.Round = round;
  data.KillsBeforeRound = 40000;
  data.TapWasShown = data.DetailMergeTutorialWasShown = data.WeaponMergeTutorialWasShown = data.BoxTutorialWasShown = true;
  apptest::TempDir dir;
  testing_support::WriteRecord(dir / "prefs.sqlite3", data);

  app::AppOptions o = apptest::BotOptions(dir / "prefs.sqlite3", 3);
  o.botRebuild = false;  // the round ends where its workshop completes
  app::GameSession session(o);
  session.Frame(kFrame);
  auto* holder = session.Scene().FindComponent<Plugins::Code::User::PlayerDataHolder>();
  ASSERT_NE(holder, nullptr);
  const auto& record = *session.Probe()->Record();
  ASSERT_EQ(record.Round, round);
  const auto complete = [&] { return record.WeaponLevel >= topWeapon && record.CarLevel >= topCar; };
  // The first round takes under three and a half hours of play; a later one less.
  for (int frame = 0; frame < 60 * 60 * 60 * 4 && !complete(); ++frame) session.Frame(kFrame);
  ASSERT_TRUE(complete()) << "weapon " << record.WeaponLevel << ", car " << record.CarLevel << " after "
                          << record.EnemyKilled << " kills";
  EXPECT_GE(holder->UnlockKills(), lastUnlock)
      << "the workshop completed after " << record.EnemyKilled << " kills of round " << round << ", counting "
      << holder->UnlockKills() << " towards the tiers and looks; the last of them comes at " << lastUnlock;
}

}  // namespace
