/*
 * Exercises the repair of a player record whose values parse but cannot be played with, and the
 * capped arithmetic that keeps later changes in range. Repair and KeepDetailLevelsWithin change
 * the record in place and return notes, so the tests check both the resulting values and the
 * number of notes. Each case starts from a fresh sound record, which makes any difference
 * traceable to the one value that was spoilt.
 */
#include "game/player/PlayerDataRepair.h"

#include "persistent_storage/JsonCodec.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <functional>
#include <limits>

namespace Plugins::Code::User {
namespace {

constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
// Fallbacks for values with no usable nearest number: NaN money becomes 5, a zero income
// multiplier 1, a negative or NaN fire rate 1.25. The two multipliers differ, so a repair that
// took the wrong one would fail.
const PlayerDataRepair::NewGame kNewGame{.money = 5.f, .incomeMultiplier = 1.f, .fireRateMultiplier = 1.25f};

// Every number here is in range and differs from what its repair would produce (money 12 against
// 5, weapon level 3 against 0), so a needless repair shows up as a change.
PlayerData Sound() {
  PlayerData d;
  d.Money = 12.f;
  d.CurrentDetailPrice = 16;
  d.IncomeMultiplier = 1.5f;
  d.FireRateMultiplier = 2.f;
  d.WeaponLevel = 3;
  d.CarLevel = 2;
  d.EnemyKilled = 40;
  d.LastEnemyOrder = 1;
  return d;
}

// Values that read well but break the game, each brought to the nearest sound value.
TEST(PlayerDataRepair, UnsoundValuesTakeTheNearestSoundOne) {
  struct Case {
    const char* what;
    // Must assign a fixed value to a single member, not adjust the current one: it runs again on
    // the repaired record, and the result has to match a sound record spoilt once.
    std::function<void(PlayerData&)> spoil;
    std::function<bool(const PlayerData&)> repaired;
  } cases[] = {
      {"NaN money", [](auto& d) { d.Money = kNaN; }, [](const auto& d) { return d.Money == 5.f; }},
      {"infinite money", [](auto& d) { d.Money = kInf; }, [](const auto& d) { return d.Money == PlayerDataRepair::kMaxMoney; }},
      {"-infinite money", [](auto& d) { d.Money = -kInf; }, [](const auto& d) { return d.Money == -PlayerDataRepair::kMaxMoney; }},
      {"negative price", [](auto& d) { d.CurrentDetailPrice = -50; }, [](const auto& d) { return d.CurrentDetailPrice == 0; }},
      {"a price no double counts in coins", [](auto& d) { d.CurrentDetailPrice = 1'000'000'000'000'000'000; },
       [](const auto& d) { return d.CurrentDetailPrice == PlayerDataRepair::kMaxPrice; }},
      {"money beyond 2^53", [](auto& d) { d.Money = 1e17; }, [](const auto& d) { return d.Money == PlayerDataRepair::kMaxMoney; }},
      {"missing income multiplier", [](auto& d) { d.IncomeMultiplier = 0.f; }, [](const auto& d) { return d.IncomeMultiplier == 1.f; }},
      {"negative fire rate", [](auto& d) { d.FireRateMultiplier = -2.f; }, [](const auto& d) { return d.FireRateMultiplier == 1.25f; }},
      {"NaN fire rate", [](auto& d) { d.FireRateMultiplier = kNaN; }, [](const auto& d) { return d.FireRateMultiplier == 1.25f; }},
      {"infinite income", [](auto& d) { d.IncomeMultiplier = kInf; }, [](const auto& d) { return d.IncomeMultiplier == PlayerDataRepair::kMaxMultiplier; }},
      {"negative weapon level", [](auto& d) { d.WeaponLevel = -3; }, [](const auto& d) { return d.WeaponLevel == 0; }},
      {"negative car level", [](auto& d) { d.CarLevel = INT_MIN; }, [](const auto& d) { return d.CarLevel == 0; }},
      {"negative kills", [](auto& d) { d.EnemyKilled = -1; }, [](const auto& d) { return d.EnemyKilled == 0; }},
      {"negative enemy order", [](auto& d) { d.LastEnemyOrder = -7; }, [](const auto& d) { return d.LastEnemyOrder == 0; }},
  };
  for (const Case& c : cases) {
    PlayerData d = Sound();
    c.spoil(d);
    const auto notes = PlayerDataRepair::Repair(d, kNewGame);
    EXPECT_TRUE(c.repaired(d)) << c.what;
    // One spoilt member gives exactly one note; a second would mean that a sound member was
    // reported too.
    EXPECT_EQ(notes.size(), 1u) << c.what;
    PlayerData others = Sound();
    c.spoil(others);
    c.spoil(d);  // the repaired member spoilt again: everything else must equal the sound record
    // (as text: NaN equals nothing, "NaN" equals itself)
    EXPECT_EQ(::PersistentStorage::ToJson(d), ::PersistentStorage::ToJson(others)) << c.what << ": only the unsound value changes";
  }
  // A record with nothing wrong must come back equal and without notes.
  PlayerData sound = Sound();
  EXPECT_TRUE(PlayerDataRepair::Repair(sound, kNewGame).empty());
  EXPECT_EQ(sound, Sound());
}

TEST(PlayerDataRepair, DetailLevelsStayWithinTheContent) {
  PlayerData d = Sound();
  // With a top level of 7, the slots cover too high, negative, empty and in range; the box list
  // covers in range, too high and negative.
  d.Details = std::vector<PlayerData::SlotData>{{{0, 0, 0}, 99}, {{1, 0, 0}, -1}, {{2, 0, 0}, std::nullopt}, {{3, 0, 0}, 4}};
  d.DetailsInTrash = std::vector<int32_t>{2, INT_MAX, -5};
  const auto notes = PlayerDataRepair::KeepDetailLevelsWithin(d, 7);
  // Two slots (99 and -1) and two box entries (INT_MAX and -5) are corrected, one note for each.
  EXPECT_EQ(notes.size(), 4u);
  EXPECT_EQ((*d.Details)[0].DetailLevel, 7);
  EXPECT_EQ((*d.Details)[1].DetailLevel, 0);
  // An empty slot stays empty: turning it into 0 would put a detail of the lowest level on the
  // board.
  EXPECT_FALSE((*d.Details)[2].DetailLevel.has_value());
  EXPECT_EQ((*d.Details)[3].DetailLevel, 4);
  EXPECT_EQ(d.DetailsInTrash, (std::vector<int32_t>{2, 7, 0}));
}

// Counters stop at their ends instead of overflowing (which is undefined for signed ints).
TEST(PlayerDataRepair, ArithmeticStopsAtTheEnds) {
  EXPECT_EQ(PlayerDataRepair::SaturatingAdd(INT_MAX - 1, 1), INT_MAX);
  EXPECT_EQ(PlayerDataRepair::SaturatingAdd(INT_MAX, 1), INT_MAX);
  // Only 3 of the 1000000 fit, and the rest is dropped.
  EXPECT_EQ(PlayerDataRepair::SaturatingAdd(INT_MAX - 3, 1000000), INT_MAX);
  EXPECT_EQ(PlayerDataRepair::SaturatingAdd(INT_MIN, -1), INT_MIN);
  EXPECT_EQ(PlayerDataRepair::SaturatingAdd(40, 2), 42);
  EXPECT_EQ(PlayerDataRepair::AddMoney(10.f, kInf), PlayerDataRepair::kMaxMoney);
  // A NaN amount leaves the balance as it was, since adding it would turn the money itself into
  // NaN.
  EXPECT_EQ(PlayerDataRepair::AddMoney(10.f, kNaN), 10.f);
  EXPECT_EQ(PlayerDataRepair::AddMoney(PlayerDataRepair::kMaxMoney, PlayerDataRepair::kMaxMoney), PlayerDataRepair::kMaxMoney);
  EXPECT_EQ(PlayerDataRepair::AddMoney(3.f, -5.f), -2.f);  // the buy button checks first; the holder may go below 0
  EXPECT_EQ(PlayerDataRepair::AddMultiplier(1.f, 0.25f), 1.25f);
  EXPECT_EQ(PlayerDataRepair::AddMultiplier(PlayerDataRepair::kMaxMultiplier, 1.f), PlayerDataRepair::kMaxMultiplier);
}

}  // namespace
}  // namespace Plugins::Code::User
