// The eight configuration records: their values before authoring, and every authored member
// name reaching its accessor through the loader.
#include "engine/core/Log.h"
#include "game/base/PhysicsLayers.h"
#include "game/car/PlayerActionsConfig.h"
#include "game/enemies/EnemyActionConfig.h"
#include "game/merge/MergeConfig.h"
#include "game/player/InputCatcherConfig.h"
#include "game/player/PlayerDataConfig.h"
#include "game/road/RoadConfig.h"
#include "game/upgrades/UpgradeConfig.h"
#include "game/weapons/WeaponConfig.h"
#include "persistent_storage/ConfigAssets.h"
#include "persistent_storage/JsonCodec.h"
#include "scenes/GameConfigs.h"
#include "tests/game/CombatTestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

namespace Plugins::Code {
namespace {

using ::PersistentStorage::ConfigAssets;
using ::PersistentStorage::ConfigError;
using engine::EaseKind;
using engine::Vec3;

// Parses `text` in memory, with no file involved, and gives the record's own name as the label for
// messages. It catches nothing, so a ConfigError from the loader reaches the caller, which the
// fractional money check further down relies on.
template <class T>
T Authored(const char* text) {
  return ConfigAssets::FromText<T>(text, T::kRecordName);
}

// The record tests share one pattern: a record built without a file shows the values before
// authoring, then a text that sets the members shows each key reaching its own accessor. The
// authored numbers here all differ from one another and from the defaults, so two swapped keys or
// a key left unread would show.
TEST(ConfigRecords, InputCatcherConfig) {
  const User::SO::InputCatcherConfig d;
  // One sum covers five zero defaults, so a failure gives the total and not the member. The zero
  // maxBonus is also why the start-up test below expects an error when this record's file is
  // missing.
  EXPECT_EQ(d.BonusDropSpeed() + d.TapBonusIncrease() + d.MAXBonus() + d.NotTapTimeToEnemyOvertake() +
                d.DelayBetweenTapsToDropBonus(),
            0.f);
  const auto a = Authored<User::SO::InputCatcherConfig>(
      R"({"bonusDropSpeed":0.01,"tapBonusIncrease":0.2,"maxBonus":2,"notTapTimeToEnemyOvertake":3,)"
      R"("delayBetweenTapsToDropBonus":0.5})");
  // Float comparisons here are exact: the loader must turn the decimal 0.01 into the very float
  // that 0.01f denotes, since a value left in double precision would not compare equal.
  EXPECT_EQ(a.BonusDropSpeed(), 0.01f);
  EXPECT_EQ(a.TapBonusIncrease(), 0.2f);
  EXPECT_EQ(a.MAXBonus(), 2.f);
  EXPECT_EQ(a.NotTapTimeToEnemyOvertake(), 3.f);
  EXPECT_EQ(a.DelayBetweenTapsToDropBonus(), 0.5f);
}

TEST(ConfigRecords, RoadConfig) {
  const Levels::Configs::RoadConfig d;
  // Unlike the record above, this one starts with usable non-zero values, so the authored text has
  // to change all four for the checks after it to mean anything.
  EXPECT_EQ(d.TappedSpeed(), 10.f);
  EXPECT_EQ(d.NonTappedSpeed(), 6.f);
  EXPECT_EQ(d.PlatformCount(), 2);
  EXPECT_EQ(d.PlatformSize(), 10.f);
  // Whole numbers such as 14 and 12 are accepted for float members. The reverse does not hold: a
  // fraction for a whole-number member is refused, as the PlayerDataConfig test shows.
  const auto a = Authored<Levels::Configs::RoadConfig>(
      R"({"tappedSpeed":14,"nonTappedSpeed":7.5,"platformCount":4,"platformSize":12})");
  EXPECT_EQ(a.TappedSpeed(), 14.f);
  EXPECT_EQ(a.NonTappedSpeed(), 7.5f);
  EXPECT_EQ(a.PlatformCount(), 4);
  EXPECT_EQ(a.PlatformSize(), 12.f);
}

TEST(ConfigRecords, PlayerActionsConfig) {
  const User::SO::PlayerActionsConfig d;
  // The two wheel speeds are the only members of this record with non-zero defaults; the vectors
  // and the eight numbers below start at zero.
  EXPECT_EQ(d.TappedWheelsRotateSpeed(), Vec3(5.66f, 0.f, 0.f));
  EXPECT_EQ(d.NonTappedWheelsRotateSpeed(), Vec3(3.66f, 0.f, 0.f));
  EXPECT_EQ(d.EvadeAngle(), Vec3(0.f));
  EXPECT_EQ(d.EvadeOffset(), Vec3(0.f));
  EXPECT_EQ(d.TimeToMoveInEnd() + d.TimeToEvade() + d.EvadeDelayMax() + d.EvadeDelayMin() + d.CarBodyShakeForce() +
                d.CarBodyShakeTappedForce() + d.CarBodyShakeTime() + d.WeaponRotationSpeed(),
            0.f);
  // Vectors are authored as objects with named axes. The angle sets only z and the offset only x,
  // so an axis landing in the wrong place changes the result.
  const auto a = Authored<User::SO::PlayerActionsConfig>(
      R"({"timeToMoveInEnd":1,"timeToEvade":0.6,"evadeDelayMax":3,"evadeDelayMin":2,)"
      R"("evadeAngle":{"x":0,"y":0,"z":15},"evadeOffset":{"x":1.5,"y":0,"z":0},)"
      R"("tappedWheelsRotateSpeed":{"x":9,"y":0,"z":0},"nonTappedWheelsRotateSpeed":{"x":4,"y":0,"z":0},)"
      R"("carBodyShakeForce":0.02,"carBodyShakeTappedForce":0.05,"carBodyShakeTime":0.3,"weaponRotationSpeed":180})");
  EXPECT_EQ(a.TimeToMoveInEnd(), 1.f);
  EXPECT_EQ(a.TimeToEvade(), 0.6f);
  EXPECT_EQ(a.EvadeDelayMax(), 3.f);
  EXPECT_EQ(a.EvadeDelayMin(), 2.f);
  EXPECT_EQ(a.EvadeAngle(), Vec3(0.f, 0.f, 15.f));
  EXPECT_EQ(a.EvadeOffset(), Vec3(1.5f, 0.f, 0.f));
  EXPECT_EQ(a.TappedWheelsRotateSpeed(), Vec3(9.f, 0.f, 0.f));
  EXPECT_EQ(a.NonTappedWheelsRotateSpeed(), Vec3(4.f, 0.f, 0.f));
  EXPECT_EQ(a.CarBodyShakeForce(), 0.02f);
  EXPECT_EQ(a.CarBodyShakeTappedForce(), 0.05f);
  EXPECT_EQ(a.CarBodyShakeTime(), 0.3f);
  EXPECT_EQ(a.WeaponRotationSpeed(), 180.f);
}

TEST(ConfigRecords, PlayerDataConfig) {
  const User::SO::PlayerDataConfig d;
  EXPECT_EQ(d.WeaponLevel() + d.CarLevel() + d.Money() + d.AdditionalDetailCost() + d.StartDetailCost(), 0);
  // Multipliers start at 1, which leaves a product unchanged. Zero would not do as a default for
  // the fire rate, because start-up refuses it.
  EXPECT_EQ(d.StartEnemyDeathBonusMultiplier(), 1.f);
  EXPECT_EQ(d.StartFireRateMultiplier(), 1.f);
  const auto a = Authored<User::SO::PlayerDataConfig>(
      R"({"weaponLevel":1,"carLevel":2,"money":300,"additionalDetailCost":15,"startDetailCost":40,)"
      R"("startEnemyDeathBonusMultiplier":1.25,"startFireRateMultiplier":1.5})");
  EXPECT_EQ(a.WeaponLevel(), 1);
  EXPECT_EQ(a.CarLevel(), 2);
  EXPECT_EQ(a.Money(), 300);
  EXPECT_EQ(a.AdditionalDetailCost(), 15);
  EXPECT_EQ(a.StartDetailCost(), 40);
  EXPECT_EQ(a.StartEnemyDeathBonusMultiplier(), 1.25f);
  EXPECT_EQ(a.StartFireRateMultiplier(), 1.5f);
  // 12.5 must be refused outright, neither cut to 12 nor rounded to 13.
  EXPECT_THROW(Authored<User::SO::PlayerDataConfig>(R"({"money":12.5})"), ConfigError);  // whole money only
}

TEST(ConfigRecords, EnemyActionConfig) {
  const Enemies::Configs::EnemyActionConfig d;
  // Comparing the whole value set with a value-initialised one covers all the members at once,
  // including any added later that take part in the comparison.
  EXPECT_EQ(d.GetValues(), Enemies::Configs::EnemyActionConfig::Values{});
  // With both ends of the move time at zero, the random draw has just one possible result.
  EXPECT_EQ(d.GetRandomMoveTime(), 0.f);
  // The overtake time has equal ends, 3 and 3, to make its draw predictable, while the move time
  // spans 1 to 2 to exercise a real range. The minimum overtake range is negative to show that the
  // sign survives loading.
  const auto a = Authored<Enemies::Configs::EnemyActionConfig>(
      R"({"timeToMoveMin":1,"timeToMoveMax":2,"timeToOvertakeMin":3,"timeToOvertakeMax":3,)"
      R"("maxOverTakeRange":4,"minOverTakeRange":-2,"overTakeSpeed":0.5,"additionalHp":7,)"
      R"("partFallOffStartForce":{"x":0,"y":5,"z":0},"partFallOffForce":{"x":1,"y":2,"z":3},)"
      R"("partTorqueForce":{"x":9,"y":8,"z":7}})");
  EXPECT_EQ(a.MAXOverTakeRange(), 4.f);
  EXPECT_EQ(a.MINOverTakeRange(), -2.f);
  EXPECT_EQ(a.OverTakeSpeed(), 0.5f);
  EXPECT_EQ(a.AdditionalHp(), 7.f);
  EXPECT_EQ(a.PartFallOffStartForce(), Vec3(0.f, 5.f, 0.f));
  EXPECT_EQ(a.PartFallOffForce(), Vec3(1.f, 2.f, 3.f));
  EXPECT_EQ(a.PartTorqueForce(), Vec3(9.f, 8.f, 7.f));
  EXPECT_EQ(a.GetRandomOvertakeTime(), 3.f);
  // The draw is random, so only its bounds can be checked, and both ends are allowed. A hundred
  // draws make a value outside the range likely to show.
  for (int i = 0; i < 100; ++i) {
    const float t = a.GetRandomMoveTime();
    EXPECT_GE(t, 1.f);
    EXPECT_LE(t, 2.f);
  }
}

TEST(ConfigRecords, WeaponConfigIsAListOfLevels) {
  const User::Weapons::WeaponConfig d;
  EXPECT_EQ(d.GetValues(), User::Weapons::WeaponConfig::Values{});
  // mkdtemp overwrites the six trailing X characters in place to form a unique name, so the
  // pattern has to be a writable string and not a literal.
  std::string pattern = (std::filesystem::temp_directory_path() / "roadmerge-weapons-XXXXXX").string();
  const std::filesystem::path assets = mkdtemp(pattern.data());
  // mkdtemp creates only the top folder and an output stream creates none, so without this step
  // the file below would not be written.
  std::filesystem::create_directories(assets / "config");
  // The stream is a temporary, so it is flushed and closed at the end of this statement, before
  // the loader opens the file. The second level leaves out fireRate, moneyPerHit and multiplier on
  // purpose.
  std::ofstream(assets / "config" / "WeaponConfig.json")
      << R"([{"level":0,"burstRate":0.5,"fireRate":0.1,"bulletInBurstCount":3,"damage":4,"moneyPerHit":1.5,"multiplier":2},)"
         R"({"level":1,"burstRate":1,"bulletInBurstCount":1,"damage":9}])";
  const auto levels = ::PersistentStorage::LoadConfigList<User::Weapons::WeaponConfig>(assets);
  // Removed before the checks, because a failing ASSERT leaves the test at once and would leave
  // the folder behind.
  std::filesystem::remove_all(assets);
  // This must be an ASSERT: the lines below index both levels, and a shorter list would be read
  // out of bounds.
  ASSERT_EQ(levels.size(), 2u);
  EXPECT_EQ(levels[0].Level(), 0);
  EXPECT_EQ(levels[0].BurstRate(), 0.5f);
  EXPECT_EQ(levels[0].FireRate(), 0.1f);
  EXPECT_EQ(levels[0].BulletInBurstCount(), 3);
  EXPECT_EQ(levels[0].Damage(), 4);
  EXPECT_EQ(levels[0].MoneyPerHit(), 1.5f);
  EXPECT_EQ(levels[0].GetValues().multiplier, 2.f);
  EXPECT_EQ(levels[1].Level(), 1);
  EXPECT_EQ(levels[1].Damage(), 9);
  // A member left out of a level keeps its value before authoring; it does not carry over from the
  // level before, whose value is 1.5.
  EXPECT_EQ(levels[1].MoneyPerHit(), 0.f);
}

TEST(ConfigRecords, MergeConfig) {
  const Levels::Configs::MergeConfig d;
  // Both masks are empty before authoring, yet start-up refuses an authored empty draggableMask,
  // so a playable file has to name at least one layer there.
  EXPECT_EQ(d.DraggableMask(), engine::PhysicsLayerMask{});
  EXPECT_EQ(d.DropMask(), engine::PhysicsLayerMask{});
  EXPECT_EQ(d.ShakeForce(), 0.5f);
  EXPECT_EQ(d.ShakeTime(), 0.25f);
  EXPECT_EQ(d.ShakeVibrato(), 1);
  EXPECT_EQ(d.ShakeEase(), EaseKind::OutBack);
  // dropMask names Part twice and out of layer order. A mask is a set of layers, so the repeat and
  // the order must make no difference to the value read.
  const auto a = Authored<Levels::Configs::MergeConfig>(
      R"({"draggableMask":["DetailBox"],"dropMask":["Part","Enemy","Part"],"shakeForce":0.3,"shakeTime":0.2,)"
      R"("shakeVibrato":10,"shakeEase":"OutQuad"})");
  EXPECT_EQ(a.DraggableMask(), engine::PhysicsLayerMask::Of({PhysicsLayers::DetailBox}));
  EXPECT_EQ(a.DropMask(), engine::PhysicsLayerMask::Of({PhysicsLayers::Enemy, PhysicsLayers::Part}));
  // Written back as names, in layer order, once each.
  EXPECT_NE(PersistentStorage::ToJson(a.GetValues()).find(R"("dropMask":["Enemy","Part"])"), std::string::npos);
  EXPECT_EQ(a.ShakeForce(), 0.3f);
  EXPECT_EQ(a.ShakeTime(), 0.2f);
  EXPECT_EQ(a.ShakeVibrato(), 10);
  EXPECT_EQ(a.ShakeEase(), EaseKind::OutQuad);
}

TEST(ConfigRecords, UpgradeConfig) {
  const User::Upgrades::UpgradeConfig d;
  EXPECT_EQ(d.AdditionalEnemyDeadBonusMultiplier(), 0.f);
  EXPECT_EQ(d.AdditionalFireRate(), 0.f);
  EXPECT_EQ(d.ShakeForce(), 0.5f);
  EXPECT_EQ(d.ShakeTime(), 0.25f);
  EXPECT_EQ(d.ShakeVibrato(), 1);
  EXPECT_EQ(d.ShakeEase(), EaseKind::OutBack);
  // Each authored value differs from its default. InOutBack also ends with the default's name,
  // OutBack, so an ease matched on only part of its name would be caught.
  const auto a = Authored<User::Upgrades::UpgradeConfig>(
      R"({"additionalEnemyDeadBonusMultiplier":0.1,"additionalFireRate":0.2,"shakeForce":1,"shakeTime":0.5,)"
      R"("shakeVibrato":5,"shakeEase":"InOutBack"})");
  EXPECT_EQ(a.AdditionalEnemyDeadBonusMultiplier(), 0.1f);
  EXPECT_EQ(a.AdditionalFireRate(), 0.2f);
  EXPECT_EQ(a.ShakeForce(), 1.f);
  EXPECT_EQ(a.ShakeTime(), 0.5f);
  EXPECT_EQ(a.ShakeVibrato(), 5);
  EXPECT_EQ(a.ShakeEase(), EaseKind::InOutBack);
}

// Authored values that would break the game stop start-up with one message naming the file,
// the member and its range; the shipped assets pass.
// The members the design keeps though nothing reads them are left out of the shipped files,
// and a file that sets one says so at load, so that nobody tunes them in vain.
TEST(ConfigRecords, MembersReadByNothingAreNamedAndNotShipped) {
  const auto shipped = testing_support::GameSceneFixture::GameAssetsDir();
  // The record argument serves only to carry its type into the lambda; its values are not used.
  // The list of unread members comes from the record type itself, so a name added there is checked
  // here without touching this test.
  auto check = [&](auto record, const auto& unread) {
    using T = decltype(record);
    const auto path = ConfigAssets::PathOf(shipped, T::kRecordName);
    std::ifstream in(path);
    // Braces are needed: with parentheses this line could be parsed as a function declaration.
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    // The quotes are part of the search, so a longer member name that merely contains this one
    // does not count.
    for (std::string_view member : unread)
      EXPECT_EQ(text.find("\"" + std::string(member) + "\""), std::string::npos) << path << " sets " << member;
    combat_test::TempAssets assets;
    // A comma goes in once the text is longer than its opening brace, so members a and b give
    // {"a": 1,"b": 1}. The value 1 has to be acceptable for each listed member, or the load below
    // would throw before the log is checked.
    std::string json = "{";
    for (std::string_view member : unread) json += std::string(json.size() > 1 ? "," : "") + "\"" + std::string(member) + "\": 1";
    assets.Set(std::string(T::kRecordName), json + "}");
    // The capture must exist before the load, since the messages are written during it. The loaded
    // record is dropped; only the log matters here.
    engine::LogCapture log;
    ConfigAssets::Load<T>(assets.Dir());
    for (std::string_view member : unread)
      EXPECT_EQ(log.Count(engine::LogLevel::Info, "member \"" + std::string(member) + "\" is kept in the record but read by nothing"), 1)
          << member;
  };
  check(User::SO::PlayerActionsConfig(), User::SO::PlayerActionsConfig::kReadByNothing);
  check(Enemies::Configs::EnemyActionConfig(), Enemies::Configs::EnemyActionConfig::kReadByNothing);
}

TEST(ConfigRecords, HostileValuesStopStartUpNamingFileMemberAndRange) {
  // The untouched assets must pass first. Each case below changes one file of a copy of them, so
  // an error can then be put down to that change.
  EXPECT_NO_THROW(scenes::GameConfigs::Load(testing_support::GameSceneFixture::GameAssetsDir()));
  // `says` is matched as a part of the message, so some entries stop before the upper limit, which
  // may then change without breaking them. Numbers are expected written out, 1e9 as 1000000000,
  // and members by full path, such as [0].burstRate for the first weapon level or evadeAngle.y for
  // one axis. 2000000000 still fits a signed 32-bit integer, so it is the range that refuses it
  // and not the number's size.
  struct Case {
    const char* record;
    const char* json;  // nullptr: the file is removed
    const char* says;
  } cases[] = {
      {"RoadConfig", R"({"platformCount": 2000000000})", "member \"platformCount\": 2000000000 is outside the range 1 to 1000"},
      {"PlayerDataConfig", R"({"additionalDetailCost": -6})", "member \"additionalDetailCost\": -6 is outside the range 0 to"},
      {"PlayerDataConfig", R"({"startFireRateMultiplier": 0})", "member \"startFireRateMultiplier\": 0 is outside"},
      {"WeaponConfig", R"([{"burstRate": 1, "bulletInBurstCount": 1, "damage": 1, "moneyPerHit": -1}])",
       "member \"[0].moneyPerHit\": -1 is outside the range 0 to"},
      {"WeaponConfig", R"([{"burstRate": 0, "bulletInBurstCount": 3, "damage": 3}])", "member \"[0].burstRate\": 0 is outside"},
      {"WeaponConfig", R"([{"burstRate": 1, "damage": 3}])", "member \"[0].bulletInBurstCount\": 0 is outside"},
      {"WeaponConfig", "[]", "holds no weapon level"},
      {"WeaponConfig", nullptr, "holds no weapon level"},
      {"InputCatcherConfig", nullptr, "is missing, and the values before authoring cannot be played: member \"maxBonus\""},
      {"RoadConfig", R"({"tappedSpeed": "NaN"})", "member \"tappedSpeed\": NaN is outside the range 0 to 200"},
      {"MergeConfig", R"({"draggableMask": []})", "member \"draggableMask\": lists 0 layers: 0 is outside the range 1 to 10"},
      {"MergeConfig", R"({"dropMask": 268})", "member \"dropMask\": expected a list of layer names, found a number"},
      {"MergeConfig", R"({"dropMask": ["Car", "Cars"]})", "member \"dropMask[1]\": unknown layer \"Cars\" (the layers: Default,"},
      {"UpgradeConfig", R"({"additionalFireRate": -0.2})", "member \"additionalFireRate\": -0.2 is outside"},
      {"PlayerActionsConfig", R"({"evadeAngle": {"x": 0, "y": 1e9, "z": 0}})", "member \"evadeAngle.y\": 1000000000 is outside"},
      {"EnemyActionConfig", R"({"additionalHp": -4})", "member \"additionalHp\": -4 is outside"},
  };
  // Each case gets a fresh copy, deleted at the end of its turn, so the damage of one case cannot
  // cause the error expected of the next.
  for (const Case& c : cases) {
    combat_test::TempAssets assets;
    const auto file = assets.Dir() / "config" / (std::string(c.record) + ".json");
    // A removed file and an unusable one are separate cases: a missing WeaponConfig must give the
    // same complaint as an empty list.
    if (c.json)
      assets.Set(c.record, c.json);
    else
      std::filesystem::remove(file);
    try {
      scenes::GameConfigs::Load(assets.Dir());
      // Reached only if the load accepted the bad value. It records a failure without throwing, so
      // the remaining cases still run.
      ADD_FAILURE() << "no error for " << c.record << " " << (c.json ? c.json : "(missing)");
    } catch (const ConfigError& e) {
      const std::string error = e.what();
      // The full path is expected, not just the record's name, so the message leads straight to
      // the file to edit.
      EXPECT_NE(error.find(file.string()), std::string::npos) << error;
      EXPECT_NE(error.find(c.says), std::string::npos) << error;
      EXPECT_EQ(error.find('\n'), std::string::npos) << error;
    }
  }
}

}  // namespace
}  // namespace Plugins::Code
