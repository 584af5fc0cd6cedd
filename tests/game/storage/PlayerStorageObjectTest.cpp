#include "game/storage/PlayerStorageObject.h"

#include "engine/core/Log.h"
#include "persistent_storage/PersistentStorage.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <random>

namespace Plugins::Code::StorageObjects {
namespace {

using PersistentStorage::PersistentStorage;
using User::PlayerData;

PlayerData NewGame() {
  PlayerData data;
  data.IncomeMultiplier = 1.f;
  data.FireRateMultiplier = 1.f;
  data.Details.emplace();
  data.DetailsInTrash.emplace();
  return data;
}

// A record late in a game: a full 6 x 5 board, a few details in the box, lessons shown.
PlayerData LateGame(uint32_t seed) {
  std::mt19937 rng(seed);
  PlayerData data = NewGame();
  data.WeaponLevel = 7;
  data.CarLevel = 4;
  data.Money = 123456.78f;
  data.CurrentDetailPrice = 1450;
  data.IncomeMultiplier = 3.75f;
  data.FireRateMultiplier = 2.2f;
  data.EnemyKilled = 311;
  data.LastEnemyOrder = 5;
  for (int z = 0; z < 5; ++z)
    for (int x = 0; x < 6; ++x)
      data.Details->push_back({engine::Vec3i(x, 0, z), rng() % 3 ? std::optional<int32_t>(rng() % 9) : std::nullopt});
  data.DetailsInTrash = std::vector<int32_t>{2, 0, 5};
  data.TapWasShown = data.DetailMergeTutorialWasShown = true;
  return data;
}

TEST(PlayerStorageObject, KeepsTheRecordUnderItsKeyAndRoundTripsIt) {
  auto store = engine::PreferenceStore::InMemory();
  PlayerStorageObject object = PersistentStorage::Load(PlayerStorageObject(NewGame()), *store);
  EXPECT_EQ(object.PrefKey(), "PlayerStorageObject");
  object.Data() = LateGame(1);
  PersistentStorage::Save(object, *store);
  EXPECT_EQ(PersistentStorage::Load(PlayerStorageObject(NewGame()), *store).Data(), LateGame(1));
}

TEST(PlayerStorageObject, MoneyOverflowingToInfinityStillLoads) {
  auto store = engine::PreferenceStore::InMemory();
  PlayerStorageObject object = PersistentStorage::Load(PlayerStorageObject(NewGame()), *store);
  object.Data().Money = 1.5e308;
  object.Data().Money += 1.5e308;  // a very long game
  ASSERT_TRUE(std::isinf(object.Data().Money));
  PersistentStorage::Save(object, *store);
  EXPECT_NE(store->GetString("PlayerStorageObject").find(R"("Money":"Infinity")"), std::string::npos);
  engine::LogCapture log;
  EXPECT_TRUE(std::isinf(PersistentStorage::Load(PlayerStorageObject(NewGame()), *store).Data().Money));
  EXPECT_EQ(log.Count(engine::LogLevel::Error, ""), 0);
}

// Seeded mutations of real stored records: whatever the text becomes, the load never crashes,
// and either reads a record that saves and reloads to itself, or falls back to the new game
// with the text kept aside.
TEST(PlayerStorageObject, MutatedRecordsNeverCrashTheLoadAndNeverLoseTheText) {
  const std::string tokens[] = {"null", "true", "false", "NaN", "-Infinity", "1e999", "-0", "\"", "\\", "{",
                                "}", "[", "]", ",", ":", "\"x\":", "99999999999", "0.1", "\xff", "\"Money\":"};
  std::vector<std::string> seeds = {::PersistentStorage::ToJson(NewGame()), ::PersistentStorage::ToJson(LateGame(2)),
                                    ::PersistentStorage::ToJson(LateGame(3)), ::PersistentStorage::ToJson(PlayerData{})};
  std::mt19937 rng(20240613);
  int readable = 0, unreadable = 0;
  engine::LogCapture log;
  for (int round = 0; round < 4000; ++round) {
    std::string text = seeds[rng() % seeds.size()];
    const int edits = 1 + static_cast<int>(rng() % 4);
    for (int e = 0; e < edits && !text.empty(); ++e) {
      const size_t at = rng() % text.size();
      switch (rng() % 6) {
        case 0: text[at] = static_cast<char>(rng() % 256); break;
        case 1: text.erase(at, 1 + rng() % 12); break;
        case 2: text.insert(at, tokens[rng() % std::size(tokens)]); break;
        case 3: text.resize(at); break;
        case 4: text.insert(at, text.substr(rng() % text.size(), rng() % 40)); break;
        default: std::swap(text[at], text[rng() % text.size()]); break;
      }
    }
    auto store = engine::PreferenceStore::InMemory();
    store->SetString("PlayerStorageObject", text);
    log.Clear();
    PlayerStorageObject object = PersistentStorage::Load(PlayerStorageObject(NewGame()), *store);
    if (store->HasKey("PlayerStorageObject.unreadable")) {
      ++unreadable;
      ASSERT_EQ(store->GetString("PlayerStorageObject.unreadable"), text);
      // Nothing read: a new game. Part read: the rest is loaded and one error says so.
      if (log.Count(engine::LogLevel::Error, "cannot be read") == 1)
        ASSERT_EQ(object.Data(), NewGame());
      else
        ASSERT_EQ(log.Count(engine::LogLevel::Error, "is partly unreadable"), 1) << text;
    } else {
      ++readable;
      ASSERT_EQ(log.Count(engine::LogLevel::Error, ""), 0) << text;
      // What was read survives a save and a reload unchanged (NaN money aside, which never
      // compares equal: compare the text instead).
      PersistentStorage::Save(object, *store);
      const std::string saved = store->GetString("PlayerStorageObject");
      PlayerStorageObject again = PersistentStorage::Load(PlayerStorageObject(NewGame()), *store);
      PersistentStorage::Save(again, *store);
      ASSERT_EQ(store->GetString("PlayerStorageObject"), saved) << text;
    }
  }
  // Both outcomes must be well represented, or the mutations test nothing.
  EXPECT_GT(readable, 400);
  EXPECT_GT(unreadable, 2000);
}

}  // namespace
}  // namespace Plugins::Code::StorageObjects
