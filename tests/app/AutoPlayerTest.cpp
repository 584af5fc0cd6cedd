// The autoplayer in-process, from saved games that put it in the spots a new game reaches
// only after long play.
#include "app/AppOptions.h"
#include "app/GameSession.h"
#include "engine/platform/PreferenceStore.h"
#include "game/player/PlayerData.h"
#include "scenes/GameConfigs.h"
#include "scenes/GameSceneProbe.h"
#include "tests/app/AppTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

// A record with every lesson shown, the weapon and the car at their highest levels (so no
// detail is taken by them) and the board given by `levels` in slot order (x-major, 4 x 3).
std::string Record(const std::vector<int>& levels, float money, const std::string& trash = "[]") {
  static const scenes::GameConfigs configs = scenes::GameConfigs::Load(apptest::GameAssets());
  const std::string weaponLevel = std::to_string(configs.weapons.back().Level());
  const std::string carLevel = std::to_string(configs.content.car.stages.size() - 1);
  std::string details;
  for (int i = 0; i < 12; ++i) {
    const int x = i / 3;
    const int z = i % 3;
    const std::string level = i < static_cast<int>(levels.size()) && levels[i] >= 0 ? std::to_string(levels[i]) : "null";
    details += std::string(i ? "," : "") + R"({"GridPosition":{"x":)" + std::to_string(x) + R"(,"y":0,"z":)" +
               std::to_string(z) + R"(},"DetailLevel":)" + level + "}";
  }
  return R"({"WeaponLevel":)" + weaponLevel + R"(,"CarLevel":)" + carLevel + R"(,"Money":)" + std::to_string(money) +
         R"(,"CurrentDetailPrice":10,"IncomeMultiplier":1.0,"FireRateMultiplier":1.0,"EnemyKilled":2,)"
         R"("LastEnemyOrder":0,"Details":[)" +
         details + R"(],"DetailsInTrash":)" + trash +
         R"(,"TapWasShown":true,"DetailMergeTutorialWasShown":true,"WeaponMergeTutorialWasShown":true,)"
         R"("BoxTutorialWasShown":true})";
}

struct BotRun {
  apptest::TempDir dir;
  std::unique_ptr<app::GameSession> session;

  explicit BotRun(const std::string& record) {
    const auto save = dir / "prefs.sqlite3";
    {
      auto store = engine::PreferenceStore::Open(save);
      store->SetString("PlayerStorageObject", record);
      EXPECT_TRUE(store->Flush());
    }
    app::AppOptions o;
    o.headless = true;
    o.bot = true;
    o.seed = 1;
    o.assetsDir = apptest::GameAssets();
    o.savePath = save;
    session = std::make_unique<app::GameSession>(o);
  }
  scenes::GameSceneProbe& Probe() { return *session->Probe(); }
};

TEST(AutoPlayerTest, FullBoardWithoutMovesPutsTheLowestDetailIntoTheBox) {
  // Twelve different levels: nothing merges, nothing upgrades.
  BotRun run(Record({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}, 0.f));
  bool stored = false;
  for (int i = 0; i < 600 && !stored; ++i) {
    run.session->Frame(1.f / 60.f);
    stored = !run.Probe().BoxPanelLevels().empty();
  }
  ASSERT_TRUE(stored) << "the bot never used the box";
  EXPECT_EQ(run.Probe().BoxPanelLevels(), std::vector<int>{0}) << "the lowest detail is kept aside";
}

TEST(AutoPlayerTest, TakesDetailsOutOfTheBoxWhenTheBoardHasRoom) {
  BotRun run(Record({5, 7}, 0.f, "[3,3]"));
  ASSERT_EQ(run.Probe().BoxPanelLevels().size(), 0u) << "the box restores its entries in its start step, in the first frame";
  run.session->Frame(1.f / 60.f);
  ASSERT_EQ(run.Probe().BoxPanelLevels(), (std::vector<int>{3, 3}));
  bool merged = false;
  for (int i = 0; i < 900 && !merged; ++i) {
    run.session->Frame(1.f / 60.f);
    const auto board = run.Probe().BoardLevels();
    merged = std::count(board.begin(), board.end(), std::optional<int>(4)) == 1;
  }
  EXPECT_TRUE(merged) << "both level-3 entries came back and were merged";
  EXPECT_TRUE(run.Probe().BoxPanelLevels().empty());
  EXPECT_FALSE(run.Probe().BoxPanelOpen()) << "the panel is closed again";
}

TEST(AutoPlayerTest, PicksABonusAndTheWaveGoesOn) {
  BotRun run(Record({}, 0.f));
  int kills = -1;
  bool choiceSeen = false;
  for (int i = 0; i < 60 * 90; ++i) {
    run.session->Frame(1.f / 60.f);
    choiceSeen = choiceSeen || run.Probe().BonusChoiceShown();
    kills = run.Probe().Record()->EnemyKilled;
    if (kills >= 4) break;
  }
  EXPECT_TRUE(choiceSeen);
  EXPECT_GE(kills, 4) << "every kill's bonus choice was answered";
}

}  // namespace
