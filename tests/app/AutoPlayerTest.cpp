// The autoplayer in-process, from saved games that put it in the spots a new game reaches
// only after long play.
#include "app/AppOptions.h"
#include "app/GameSession.h"
#include "engine/platform/PreferenceStore.h"
#include "game/merge/DetailGrid.h"
#include "game/player/InputCatcher.h"
#include "game/storage/PlayerData.h"
#include "scenes/GameConfigs.h"
#include "scenes/GameSceneProbe.h"
#include "tests/app/AppTestSupport.h"
#include "tests/support/ShippedConfigs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace {

constexpr float kFrame = 1.f / 60.f;

// The highest weapon and car levels of the content in `assets`.
struct Tops {
  int weapon = 0;
  int car = 0;
};
Tops ContentTops(const std::filesystem::path& assets) {
  const scenes::GameConfigs configs = scenes::GameConfigs::Load(assets);
  return {configs.weapons.back().Level(), static_cast<int>(configs.content.car.stages.size()) - 1};
}

struct Save {
  std::vector<int> board = {};  // levels in slot order (x-major, 4 x 3); -1 or past the end: free
  float money = 0.f;
  std::string trash = "[]";
  // Levels of the weapon and the car; nullopt: the highest, so that neither takes a detail.
  std::optional<int> weapon = std::nullopt;
  std::optional<int> car = std::nullopt;
  float income = 1.f;
  float fireRate = 1.f;
  int price = 10;
  bool boxLessonShown = true;
};

// A record with the lessons shown (the box lesson as asked).
std::string Record(const Save& s, const Tops& tops) {
  std::string details;
  for (int i = 0; i < 12; ++i) {
    const int x = i / 3;
    const int z = i % 3;
    const int level = i < static_cast<int>(s.board.size()) ? s.board[i] : -1;
    details += std::string(i ? "," : "") + R"({"GridPosition":{"x":)" + std::to_string(x) + R"(,"y":0,"z":)" +
               std::to_string(z) + R"(},"DetailLevel":)" + (level >= 0 ? std::to_string(level) : "null") + "}";
  }
  return R"({"WeaponLevel":)" + std::to_string(s.weapon.value_or(tops.weapon)) + R"(,"CarLevel":)" +
         std::to_string(s.car.value_or(tops.car)) + R"(,"Money":)" + std::to_string(s.money) +
         R"(,"CurrentDetailPrice":)" + std::to_string(s.price) + R"(,"IncomeMultiplier":)" + std::to_string(s.income) +
         R"(,"FireRateMultiplier":)" + std::to_string(s.fireRate) + R"(,"EnemyKilled":2,)"
         R"("LastEnemyOrder":0,"Details":[)" +
         details + R"(],"DetailsInTrash":)" + s.trash +
         R"(,"TapWasShown":true,"DetailMergeTutorialWasShown":true,"WeaponMergeTutorialWasShown":true,)"
         R"("BoxTutorialWasShown":)" + (s.boxLessonShown ? "true" : "false") + "}";
}

// The game's assets with only the weapons up to `topWeapon`: detail levels above it have no use.
std::filesystem::path FewerWeapons(const apptest::TempDir& dir, int topWeapon) {
  const auto assets = dir / "assets";
  std::filesystem::copy(apptest::GameAssets(), assets, std::filesystem::copy_options::recursive);
  const auto file = assets / "config" / "WeaponConfig.json";
  nlohmann::json weapons = nlohmann::json::parse(apptest::ReadFile(file));
  weapons.erase(std::remove_if(weapons.begin(), weapons.end(), [&](const auto& w) { return w["level"] > topWeapon; }),
                weapons.end());
  apptest::WriteFile(file, weapons.dump());
  return assets;
}

struct BotRun {
  apptest::TempDir dir;
  std::filesystem::path assets;
  Tops tops;
  std::unique_ptr<app::GameSession> session;

  explicit BotRun(const Save& save, app::BotBonus bonus = app::BotBonus{}, std::optional<int> topWeapon = {},
                  const std::string& tapping = "person", bool rebuild = false) {
    assets = topWeapon ? FewerWeapons(dir, *topWeapon) : apptest::GameAssets();
    tops = ContentTops(assets);
    const auto path = dir / "prefs.sqlite3";
    {
      auto store = engine::PreferenceStore::Open(path);
      store->SetString("PlayerStorageObject", Record(save, tops));
      EXPECT_TRUE(store->Flush());
    }
    app::AppOptions o;
    o.headless = true;
    o.bot = true;
    o.botBonus = bonus;
    o.botTap = tapping;
    // Most saves here are complete workshops, standing for "no part has a use": played on, not rebuilt.
    o.botRebuild = rebuild;
    o.seed = 1;
    o.assetsDir = assets;
    o.savePath = path;
    session = std::make_unique<app::GameSession>(o);
  }
  scenes::GameSceneProbe& Probe() { return *session->Probe(); }
  const Plugins::Code::User::PlayerData& Data() { return *Probe().Record(); }
  bool RunUntil(const std::function<bool()>& done, int frames) {
    for (int i = 0; i < frames; ++i) {
      if (done()) return true;
      session->Frame(kFrame);
    }
    return done();
  }
};

int Count(const std::vector<std::optional<int>>& board, int level) {
  return static_cast<int>(std::count(board.begin(), board.end(), std::optional<int>(level)));
}

// The jam of a long game: the board full, no two details merge, and most of them are above
// anything the weapon and the car take. The useless high details go into the box, the low
// ones stay and grow, and the weapon moves on.
TEST(AutoPlayerTest, AJammedBoardStoresItsUselessHighDetailsAndTheWeaponMovesOn) {
  // Weapons up to level 6, the car at its top: levels 7 and up have no use.
  const int top = testing_support::ShippedTopDetailLevel();
  BotRun run({.board = {top, top, top, top, top - 1, top - 2, top - 3, top - 4, 3, 2, 1, 0}, .money = 1e6f, .weapon = 3},
             app::BotBonus{}, 6);
  ASSERT_EQ(run.tops.weapon, 6);
  ASSERT_TRUE(run.RunUntil([&] { return run.Data().WeaponLevel >= 5; }, 60 * 60 * 4))
      << "the weapon reached " << run.Data().WeaponLevel;
  for (int level : run.Probe().BoxPanelLevels()) EXPECT_GE(level, 7) << "only useless details were stored";
  EXPECT_FALSE(run.Probe().BoxPanelLevels().empty());
  const auto board = run.Probe().BoardLevels();
  EXPECT_LT(Count(board, top), 4) << "the highest went first";
}

// A board of a few open cells, all useful and distinct, with one free: buying into the last
// cell jams it, and storing the highest detail (the one needed last) lets the next part pair
// with the fresh one; the box serves as one more cell and the weapon moves on.
TEST(AutoPlayerTest, AFewOpenCellsOfDistinctUsefulDetailsStillGetOn) {
  BotRun run({.board = {-1, -1, -1, 3, 2, -1, 1}, .money = 1e6f, .weapon = 3, .car = 3, .price = 262});
  run.session->Frame(kFrame);
  ASSERT_EQ(run.Probe().Grid()->FreeSlotsCount(), 1) << "the car's stage opens so few cells that one is free";
  EXPECT_TRUE(run.RunUntil([&] { return run.Data().WeaponLevel > 3; }, 60 * 60 * 3));
}

// Taking out what has a use, while the board has room: a pair of the box's, a level equal to
// one on the board, a level the weapon takes as it is.
TEST(AutoPlayerTest, TakesDetailsOutOfTheBoxThatHaveAUse) {
  struct Case {
    const char* what;
    Save save;
    std::function<bool(BotRun&)> done;
  };
  const std::vector<Case> cases{
      {"a pair in the box", {.board = {5}, .trash = "[3,3]", .weapon = 4},
       [](BotRun& r) { return Count(r.Probe().BoardLevels(), 4) == 1; }},
      {"one like a board detail", {.board = {5, 3}, .trash = "[3]", .weapon = 4},
       [](BotRun& r) { return Count(r.Probe().BoardLevels(), 4) == 1; }},
      {"one the weapon takes", {.board = {}, .trash = "[8]", .weapon = 4},
       [](BotRun& r) { return r.Data().WeaponLevel == 8; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    BotRun run(c.save);
    run.session->Frame(kFrame);  // the box restores its entries in its start step
    EXPECT_TRUE(run.RunUntil([&] { return c.done(run); }, 900));
    EXPECT_TRUE(run.RunUntil([&] { return !run.Probe().BoxPanelOpen(); }, 120)) << "the panel is closed again";
    EXPECT_TRUE(run.Probe().BoxPanelLevels().empty());
  }
}

// The weapon and the car at their top: no detail has a use, so none is bought (nor taken as
// a free part), however much money there is, and the board stays as it is.
TEST(AutoPlayerTest, StopsBuyingWhenNothingCanUseADetail) {
  std::vector<int> descending;  // eleven distinct levels from the highest down
  for (int level = testing_support::ShippedTopDetailLevel(); descending.size() < 11; --level) descending.push_back(level);
  BotRun run({.board = descending, .money = 1e6f, .trash = "[0,0,1]"});
  run.session->Frame(kFrame);
  const auto board = run.Probe().BoardLevels();
  const auto box = run.Probe().BoxPanelLevels();
  const float before = run.Data().IncomeMultiplier + run.Data().FireRateMultiplier;
  EXPECT_TRUE(run.RunUntil([&] { return run.Data().EnemyKilled >= 4; }, 60 * 90));
  EXPECT_EQ(run.Data().CurrentDetailPrice, 10) << "nothing was bought";
  EXPECT_EQ(run.Probe().BoardLevels(), board);
  EXPECT_EQ(run.Probe().BoxPanelLevels(), box);
  EXPECT_GT(run.Data().IncomeMultiplier + run.Data().FireRateMultiplier, before) << "the picks were multipliers";
}

// A complete workshop with rebuilding on: the next round is taken, and play goes on in it.
TEST(AutoPlayerTest, RebuildsACompleteWorkshopAndPlaysTheNextRound) {
  BotRun run({.board = {5, 5}}, app::BotBonus{}, {}, "person", true);
  ASSERT_TRUE(run.RunUntil([&] { return run.Data().Round == 2; }, 60 * 30));
  EXPECT_EQ(run.Data().KillsBeforeRound, 2);
  ASSERT_TRUE(run.RunUntil([&] { return run.Data().EnemyKilled >= 2 && run.Data().CurrentDetailPrice > 10; }, 60 * 120))
      << "kills and purchases in the new round";
  EXPECT_EQ(run.Data().Round, 2) << "round 2 is not complete yet";
}

// The run's tally across a rebuild: the new round is marked when it starts, its stages are
// reached anew after it, and the kills of both rounds count (the record's count starts again).
TEST(AutoPlayerTest, TheTallyMarksTheNewRoundAndCountsBothRoundsKills) {
  BotRun run({.board = {5, 5}}, app::BotBonus{}, {}, "person", true);
  ASSERT_TRUE(run.RunUntil([&] { return run.Data().Round == 2 && run.Data().WeaponLevel >= 1; }, 60 * 240));
  const nlohmann::json summary = nlohmann::json::parse(run.session->Summary(0.0));
  const nlohmann::json& tally = summary["tally"];
  double roundAt = -1.0;
  double weaponAfter = -1.0;
  for (const auto& r : tally["reached"]) {
    if (r["kind"] == "round") {
      EXPECT_EQ(r["level"], 1) << "the first new round of this run";
      roundAt = r["simSeconds"].get<double>();
    }
    if (r["kind"] == "weapon" && roundAt >= 0.0) weaponAfter = r["simSeconds"].get<double>();
  }
  ASSERT_GE(roundAt, 0.0) << tally.dump();
  EXPECT_GT(weaponAfter, roundAt) << "the new round's first weapon stage is reached again";
  EXPECT_EQ(tally["kills"].get<int>(), run.Data().KillsBeforeRound - 2 + run.Data().EnemyKilled)
      << "the two kills of the save are not this run's";
  EXPECT_EQ(tally["killTimes"].size(), tally["kills"].get<size_t>());
}

TEST(AutoPlayerTest, PicksABonusAndTheWaveGoesOn) {
  BotRun run({});
  bool choiceSeen = false;
  run.RunUntil([&] {
    choiceSeen = choiceSeen || run.Probe().BonusChoiceShown();
    return run.Data().EnemyKilled >= 4;
  }, 60 * 90);
  EXPECT_TRUE(choiceSeen);
  EXPECT_GE(run.Data().EnemyKilled, 4) << "every kill's bonus choice was answered";
}

// A forced policy picks its bonus every time; the value policy takes the multiplier whose
// step is the larger share of what it has (faster fire adds little once the pauses between
// bursts are short, more money little once the multiplier is high).
TEST(AutoPlayerTest, BonusPolicies) {
  struct Case {
    const char* what;
    app::BotBonus policy;
    float income, fireRate;
    bool incomeRises, fireRateRises, partsCome;
  };
  const std::vector<Case> cases{
      // A complete workshop offers no free detail: the forced policy gives way to income.
      {"detail", app::BotBonus{scenes::BonusKind::Detail}, 1.f, 1.f, true, false, false},
      {"income", app::BotBonus{scenes::BonusKind::Income}, 1.f, 1.f, true, false, false},
      {"firerate", app::BotBonus{scenes::BonusKind::FireRate}, 1.f, 1.f, false, true, false},
      {"value, fire rate already high", app::BotBonus{}, 1.f, 80.f, true, false, false},
      {"value, income already high", app::BotBonus{}, 100.f, 1.f, false, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The workshop complete, so that a free part has no value of its own.
    BotRun run({.income = c.income, .fireRate = c.fireRate}, c.policy);
    run.session->Frame(kFrame);
    ASSERT_TRUE(run.RunUntil([&] { return run.Data().EnemyKilled >= 5; }, 60 * 120));
    run.RunUntil([&] { return !run.Probe().BonusChoiceShown(); }, 600);
    EXPECT_EQ(run.Data().IncomeMultiplier > c.income, c.incomeRises);
    EXPECT_EQ(run.Data().FireRateMultiplier > c.fireRate, c.fireRateRises);
    const auto board = run.Probe().BoardLevels();
    EXPECT_EQ(std::any_of(board.begin(), board.end(), [](const auto& l) { return l.has_value(); }), c.partsCome);
  }
}

// The default rhythm taps like a thumb: bursts no faster than the shipped rate, rests between
// them; the idle player never taps. Read from the shipped tapping file, not copied here.
TEST(AutoPlayerTest, TapsInTheRhythmOfItsPolicy) {
  const nlohmann::json file =
      nlohmann::json::parse(apptest::ReadFile(apptest::GameAssets() / "config" / "AutoPlayerTapping.json"));
  const auto person = std::find_if(file.begin(), file.end(), [](const auto& e) { return e["name"] == "person"; });
  ASSERT_NE(person, file.end());
  const double rate = (*person)["tapsPerSecond"].get<double>();
  const double restMin = (*person)["restSecondsMin"].get<double>();
  for (const char* policy : {"person", "none"}) {
    SCOPED_TRACE(policy);
    // The workshop complete: the road is all there is to do.
    BotRun run({}, app::BotBonus{}, {}, policy);
    std::vector<int> tapFrames;
    int frame = 0;
    run.Probe().InputCatcher()->OnTap.Add([&] { tapFrames.push_back(frame); });
    for (; frame < 60 * 120; ++frame) run.session->Frame(kFrame);
    if (std::string(policy) == "none") {
      EXPECT_TRUE(tapFrames.empty());
      continue;
    }
    ASSERT_GE(tapFrames.size(), 20u);
    int shortest = 1 << 30;
    int longest = 0;
    for (size_t i = 1; i < tapFrames.size(); ++i) {
      shortest = std::min(shortest, tapFrames[i] - tapFrames[i - 1]);
      longest = std::max(longest, tapFrames[i] - tapFrames[i - 1]);
    }
    EXPECT_GE(shortest, static_cast<int>(60.0 / rate) - 1) << "no faster than the authored rate";
    EXPECT_GE(longest, static_cast<int>(60.0 * restMin)) << "rests between bursts";
    EXPECT_LT(static_cast<double>(tapFrames.size()), rate * 120.0 * 0.8) << "not one long burst";
  }
}

// A policy the tapping file does not have stops the start with the file and the name.
TEST(AutoPlayerTest, AnUnknownTappingPolicyIsNamed) {
  apptest::TempDir dir;
  app::AppOptions o;
  o.headless = true;
  o.bot = true;
  o.botTap = "sometimes";
  o.assetsDir = apptest::GameAssets();
  o.savePath = dir / "prefs.sqlite3";
  try {
    app::GameSession session(o);
    ADD_FAILURE() << "started with an unknown tapping policy";
  } catch (const std::exception& e) {
    EXPECT_NE(std::string(e.what()).find("AutoPlayerTapping.json"), std::string::npos) << e.what();
    EXPECT_NE(std::string(e.what()).find("'sometimes'"), std::string::npos) << e.what();
  }
  EXPECT_FALSE(std::filesystem::exists(o.savePath)) << "the save is not touched";
}

// The box lesson's hand is followed step by step until it is gone: a detail into the box,
// the box opened, the entry the hand points at taken back, the panel closed.
TEST(AutoPlayerTest, FollowsTheBoxLessonToItsEnd) {
  BotRun run({.board = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}, .boxLessonShown = false});
  run.session->Frame(kFrame);
  ASSERT_STREQ(run.Probe().Lesson(), "boxStep1") << "a full board without a move shows the lesson at once";
  std::vector<std::string> seen;
  ASSERT_TRUE(run.RunUntil([&] {
    const char* lesson = run.Probe().Lesson();
    if (lesson && (seen.empty() || seen.back() != lesson)) seen.emplace_back(lesson);
    return !lesson && !run.Probe().BoxPanelOpen();
  }, 60 * 30));
  // Taking the panel's only entry leaves the emptied panel open for the closing step (the
  // fourth), which the bot follows to the close button.
  EXPECT_EQ(seen, (std::vector<std::string>{"boxStep1", "boxStep2", "boxStep3", "boxStep4"}));
  EXPECT_TRUE(run.Probe().Record()->BoxTutorialWasShown);
  EXPECT_TRUE(run.Probe().BoxPanelLevels().empty()) << "the stored detail came back";
}

}  // namespace
