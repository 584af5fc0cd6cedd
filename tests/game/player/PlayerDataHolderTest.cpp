/*
 * Checks how the player's record is loaded, repaired, changed and saved, by running the real
 * holder in a small scene against an in-memory preference store. A test puts text into the store
 * or adjusts the config first, then calls Create(), which starts the scene and so loads the
 * record. After that it changes the record through the holder's methods or directly, and compares
 * the record in memory with the text under the key PlayerStorageObject. Saves reach the store's
 * text at once, while the hand-over at the end of a frame is a separate step with its own tests.
 */
#include "game/player/PlayerDataHolder.h"

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/di/InjectionContainer.h"
#include "engine/platform/PreferenceStoreService.h"
#include "game/player/PlayerDataConfig.h"
#include "game/player/PlayerDataRepair.h"
#include "persistent_storage/JsonCodec.h"

#include "tests/support/TestScene.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>

#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace Plugins::Code::User {
namespace {

using SlotData = PlayerData::SlotData;

// A scene with the holder, its configuration record and an in-memory store.
class HolderTest : public ::testing::Test {
 protected:
  // These values differ from those of an unauthored config (levels, money and price 0, multipliers
  // 1), so a test can tell a value taken from the config from a plain default. The detail cost
  // step of 5 is what AddDetailsCost() adds to the price.
  SO::PlayerDataConfig config{SO::PlayerDataConfig::Values{.weaponLevel = 2,
                                                           .carLevel = 1,
                                                           .money = 10,
                                                           .additionalDetailCost = 5,
                                                           .startDetailCost = 20,
                                                           .startEnemyDeathBonusMultiplier = 1.5f,
                                                           .startFireRateMultiplier = 2.f}};
  // Members are destroyed in reverse order of declaration, so this has to stay above both the
  // reference to it and the scene whose services use it.
  std::unique_ptr<engine::PreferenceStore> memory = engine::PreferenceStore::InMemory();  // outlives the scene
  engine::PreferenceStore& store = *memory;
  engine::Scene scene;
  PlayerDataHolder* holder = nullptr;

  // The config is copied into the scene's services here and the stored record is read while the
  // scene starts. A test that wants another config or a stored text must therefore set it before
  // this call; later changes to `config` have no effect. The node owns the holder, so the pointer
  // is good only as long as the scene.
  PlayerDataHolder& Create() {
    testing_support::AddTestServices(scene, &store).Bind(std::make_shared<const SO::PlayerDataConfig>(config));
    holder = &scene.CreateNode("holder").AddComponent<PlayerDataHolder>();
    engine::StartScene(scene);
    return *holder;
  }
  // The record as stored right now.
  PlayerData Stored() {
    std::string error;
    auto data = PersistentStorage::FromJson<PlayerData>(store.GetString("PlayerStorageObject"), error);
    // A text that cannot be decoded fails the test here but still yields a default record, so the
    // checks that follow run on instead of reading an empty optional.
    EXPECT_TRUE(data.has_value()) << error;
    return data.value_or(PlayerData{});
  }
};

TEST_F(HolderTest, FirstStartBuildsTheRecordFromTheConfigAndWritesNothing) {
  Create();
  const PlayerData& data = holder->PlayerData();
  EXPECT_EQ(data.WeaponLevel, 2);
  EXPECT_EQ(data.CarLevel, 1);
  EXPECT_EQ(data.Money, 10.f);
  EXPECT_EQ(data.CurrentDetailPrice, 20);
  EXPECT_EQ(data.IncomeMultiplier, 1.5f);
  EXPECT_EQ(data.FireRateMultiplier, 2.f);
  EXPECT_EQ(data.EnemyKilled, 0);
  EXPECT_EQ(data.LastEnemyOrder, 0);
  EXPECT_EQ(data.Details, std::vector<SlotData>{});
  EXPECT_EQ(data.DetailsInTrash, std::vector<int32_t>{});
  EXPECT_FALSE(data.TapWasShown || data.DetailMergeTutorialWasShown || data.WeaponMergeTutorialWasShown ||
               data.BoxTutorialWasShown);
  // Neither loading nor a passing frame may create the key. The first text appears when a mutator
  // saves, here with the dead enemy counted.
  EXPECT_FALSE(store.HasKey("PlayerStorageObject"));
  scene.Frame(1.f / 60.f);
  EXPECT_FALSE(store.HasKey("PlayerStorageObject"));
  holder->AddDeadEnemy();
  EXPECT_EQ(Stored().EnemyKilled, 1);
}

TEST_F(HolderTest, DefaultRecordOfAnUnauthoredConfigIsStoredAsTheKnownText) {
  // Has to come before Create(), which copies the config. The whole text is compared, so the order
  // of the members, the form of the numbers (0.0 for money, 0 for the price) and the members a new
  // record holds are all fixed by this test.
  config = SO::PlayerDataConfig();
  Create().Save();
  EXPECT_EQ(store.GetString("PlayerStorageObject"),
            R"({"WeaponLevel":0,"CarLevel":0,"Money":0.0,"CurrentDetailPrice":0,"IncomeMultiplier":1.0,)"
            R"("FireRateMultiplier":1.0,"EnemyKilled":0,"LastEnemyOrder":0,"Details":[],"DetailsInTrash":[],)"
            R"("TapWasShown":false,"DetailMergeTutorialWasShown":false,"WeaponMergeTutorialWasShown":false,)"
            R"("BoxTutorialWasShown":false,"LastSaveTime":0,"Round":1,"KillsBeforeRound":0,"IncomePerSecond":0.0})");
}

TEST_F(HolderTest, MoneyEventsComeAfterTheSaveWithTheNewTotal) {
  Create();
  std::vector<float> seen;
  std::vector<float> storedWhenSeen;
  holder->OnMoneyChanged.Add([&](float money) {
    seen.push_back(money);
    // Reads the store from inside the handler: the stored total can equal the announced one only
    // if the save came before the event.
    storedWhenSeen.push_back(Stored().Money);
  });
  // Steps of 0.25 are exact in binary, so the totals can be compared without a tolerance.
  for (int i = 0; i < 4; ++i) holder->AddMoney(0.25f);
  EXPECT_EQ(seen, (std::vector<float>{10.25f, 10.5f, 10.75f, 11.f}));
  EXPECT_EQ(storedWhenSeen, seen);

  // Money is not held at zero: 3 - 5 gives -2, and that is what gets announced and stored.
  holder->PlayerData().Money = 3.f;
  holder->RemoveMoney(5);
  EXPECT_EQ(seen.back(), -2.f);
  EXPECT_EQ(Stored().Money, -2.f);

  seen.clear();
  holder->AddDetailsCost();
  EXPECT_EQ(seen, std::vector<float>{-2.f});  // unchanged money, raised all the same
  EXPECT_EQ(Stored().CurrentDetailPrice, 25);

  seen.clear();
  storedWhenSeen.clear();
  const std::string before = store.GetString("PlayerStorageObject");
  // With false as the second argument the total still goes from -2 to -1 and the event is raised,
  // but the stored text stays as it was until some later save.
  holder->AddMoney(1.f, false);
  EXPECT_EQ(seen, std::vector<float>{-1.f});  // raised without a save too
  EXPECT_EQ(store.GetString("PlayerStorageObject"), before);
}

TEST_F(HolderTest, EveryMutatorChangesItsFieldAndSavesTheWholeRecord) {
  Create();
  struct Case {
    const char* name;
    std::function<void(PlayerDataHolder&)> call;
    std::function<bool(const PlayerData&)> holds;
  };
  const Case cases[] = {
      {"AddDeadEnemy", [](auto& h) { h.AddDeadEnemy(); }, [](const auto& d) { return d.EnemyKilled == 1; }},
      {"AddEnemyDeathBonusMultiplier", [](auto& h) { h.AddEnemyDeathBonusMultiplier(0.25f); },
       [](const auto& d) { return d.IncomeMultiplier == 1.75f; }},
      {"AddFireRateMultiplier", [](auto& h) { h.AddFireRateMultiplier(0.5f); },
       [](const auto& d) { return d.FireRateMultiplier == 2.5f; }},
      {"SetLastEnemyOrder", [](auto& h) { h.SetLastEnemyOrder(4); }, [](const auto& d) { return d.LastEnemyOrder == 4; }},
      {"AddCarLevel", [](auto& h) { h.AddCarLevel(); }, [](const auto& d) { return d.CarLevel == 2; }},
      {"AddWeaponLevel", [](auto& h) { h.AddWeaponLevel(); }, [](const auto& d) { return d.WeaponLevel == 3; }},
      {"SetWeaponLevel", [](auto& h) { h.SetWeaponLevel(7); }, [](const auto& d) { return d.WeaponLevel == 7; }},
      {"AddDetailInTrash", [](auto& h) { h.AddDetailInTrash(3); },
       [](const auto& d) { return d.DetailsInTrash == std::vector<int32_t>{3}; }},
      {"SaveDetailsGrid", [](auto& h) { h.SaveDetailsGrid({SlotData{{1, 0, 2}, 2}}); },
       [](const auto& d) { return d.Details == std::vector<SlotData>{SlotData{{1, 0, 2}, 2}}; }},
  };
  for (const auto& c : cases) {
    // Each case starts from the same record, so the expected results are single steps from it:
    // income 1.5 + 0.25 = 1.75, fire rate 2 + 0.5 = 2.5, car 1 + 1 = 2, weapon 2 + 1 = 3.
    holder->PlayerData() = PlayerData{};
    holder->PlayerData().WeaponLevel = 2;
    holder->PlayerData().CarLevel = 1;
    holder->PlayerData().IncomeMultiplier = 1.5f;
    holder->PlayerData().FireRateMultiplier = 2.f;
    holder->PlayerData().TapWasShown = true;  // changed directly: only a whole-record save stores it
    c.call(*holder);
    EXPECT_TRUE(c.holds(holder->PlayerData())) << c.name;
    EXPECT_TRUE(c.holds(Stored())) << c.name;
    EXPECT_TRUE(Stored().TapWasShown) << c.name;
    // Wipes the stored text, so that the next case cannot pass on what this one wrote: its mutator
    // has to save by itself. The last wipe also serves the check after the loop.
    store.SetString("PlayerStorageObject", "{}");
  }
  holder->PlayerData().EnemyKilled = 0;
  // The argument false counts the enemy without saving, so the wiped text must still be there.
  holder->AddDeadEnemy(false);
  EXPECT_EQ(store.GetString("PlayerStorageObject"), "{}");
}

TEST_F(HolderTest, RemoveDetailInTrashTakesTheFirstMatchAndAlwaysSaves) {
  Create();
  holder->PlayerData().DetailsInTrash = std::vector<int32_t>{1, 3, 0, 3};
  // Only the first 3 goes and the order of the others is kept: {1, 3, 0, 3} becomes {1, 0, 3}.
  holder->RemoveDetailInTrash(3);
  EXPECT_EQ(Stored().DetailsInTrash, (std::vector<int32_t>{1, 0, 3}));
  // No 7 is in the list, so the list cannot show whether a save took place. The flag, set directly
  // in the record, reaches the store only if the call saves even without a match.
  holder->PlayerData().BoxTutorialWasShown = true;
  holder->RemoveDetailInTrash(7);
  EXPECT_EQ(Stored().DetailsInTrash, (std::vector<int32_t>{1, 0, 3}));
  EXPECT_TRUE(Stored().BoxTutorialWasShown);

  // A record may have no list at all. Removing from it must not fail, and leaves an empty list in
  // its place.
  holder->PlayerData().DetailsInTrash.reset();
  holder->RemoveDetailInTrash(1);
  EXPECT_EQ(holder->PlayerData().DetailsInTrash, std::vector<int32_t>{});
}

// The counters of a very long game stop at their ends instead of overflowing.
TEST_F(HolderTest, CountersNearTheirEndsStopThere) {
  // The two levels and the kill count start at the largest 32-bit value, where one more step would
  // overflow a signed int, which is undefined behaviour. The price starts at 9007199254740990, and
  // the config's step of 5 has to leave it at exactly kMaxPrice.
  store.SetString("PlayerStorageObject",
                  R"({"EnemyKilled":2147483647,"CurrentDetailPrice":9007199254740990,"CarLevel":2147483647,)"
                  R"("WeaponLevel":2147483647,"Money":1e15,"IncomeMultiplier":1.0,"FireRateMultiplier":1.0})");
  Create();
  holder->AddDeadEnemy();
  holder->AddDetailsCost();
  holder->AddCarLevel();
  holder->AddWeaponLevel();
  // Adding infinity would make the balance infinite, and no later payment could bring it back to a
  // number, so the total must stay finite.
  holder->AddMoney(std::numeric_limits<double>::infinity());
  EXPECT_EQ(holder->PlayerData().EnemyKilled, INT_MAX);
  EXPECT_EQ(holder->PlayerData().CurrentDetailPrice, PlayerDataRepair::kMaxPrice);
  EXPECT_EQ(holder->PlayerData().CarLevel, INT_MAX);
  EXPECT_EQ(holder->PlayerData().WeaponLevel, INT_MAX);
  EXPECT_TRUE(std::isfinite(holder->PlayerData().Money));
}

// A record saved before money was kept in double and the price in 64 bits (its text, as that
// build wrote it) loads with every value as it was, and keeps them when it is saved again.
TEST_F(HolderTest, ARecordWithAFloatMoneyAndA32BitPriceLoadsUnchanged) {
  const std::string before =
      R"({"WeaponLevel":4,"CarLevel":4,"Money":500.01553,"CurrentDetailPrice":610,"IncomeMultiplier":1.35,)"
      R"("FireRateMultiplier":1.0,"EnemyKilled":61,"LastEnemyOrder":2,"Details":[{"GridPosition":{"x":0,"y":0,"z":0},)"
      R"("DetailLevel":4},{"GridPosition":{"x":0,"y":0,"z":1},"DetailLevel":null}],"DetailsInTrash":[2],)"
      R"("TapWasShown":true,"DetailMergeTutorialWasShown":true,"WeaponMergeTutorialWasShown":true,)"
      R"("BoxTutorialWasShown":true})";
  store.SetString("PlayerStorageObject", before);
  engine::LogCapture log;
  Create();
  const PlayerData& d = holder->PlayerData();
  // Money is now a double, while the text holds the short decimal form of a float. Rounding back
  // to float shows that the old value is still the same one.
  EXPECT_EQ(static_cast<float>(d.Money), 500.01553f);
  EXPECT_EQ(d.CurrentDetailPrice, 610);
  EXPECT_EQ(d.IncomeMultiplier, 1.35f);
  EXPECT_EQ(d.EnemyKilled, 61);
  EXPECT_EQ(d.LastSaveTime, 0) << "no time was kept: it counts as never";
  EXPECT_EQ(log.Count(engine::LogLevel::Error, ""), 0);
  holder->Save();
  const std::string after = store.GetString("PlayerStorageObject");
  // The last character is left out on both sides: the old text ends there with its closing brace,
  // while the new one goes on with members such as LastSaveTime and Round. The comparison thus
  // needs new members to be written after the old ones, and old values to keep their exact
  // spelling, such as 500.01553 and 1.35.
  EXPECT_EQ(after.substr(0, before.size() - 1), before.substr(0, before.size() - 1)) << after;
}

// Money keeps every coin at every size the game reaches: a hit of 1 on 10^12 and on 10^15,
// a price beyond 32 bits paid and saved.
TEST_F(HolderTest, AHitOfOneCountsOnATrillionAndAPriceBeyond32BitsIsPaid) {
  Create();
  // A float near 10^12 moves in steps of 65536, so a hit of 1 would vanish there. A double still
  // holds every whole number at 10^15, which allows the exact comparison.
  for (const double balance : {1e12, 1e15}) {
    holder->PlayerData().Money = balance;
    holder->EarnMoney(1.0);
    EXPECT_EQ(holder->PlayerData().Money, balance + 1.0);
    EXPECT_EQ(Stored().Money, balance + 1.0);
  }
  holder->PlayerData().CurrentDetailPrice = 4'000'000'000'000;
  holder->PlayerData().Money = 5e12;
  // The price is paid before it is raised: 5e12 - 4e12 leaves 1e12, and only then does the price
  // go up by 5. In the reverse order the balance would end 5 lower.
  holder->RemoveMoney(holder->PlayerData().CurrentDetailPrice);
  holder->AddDetailsCost();
  EXPECT_EQ(Stored().Money, 1e12);
  EXPECT_EQ(Stored().CurrentDetailPrice, 4'000'000'000'005);
}

// A record that reads well but cannot be played is repaired after loading, and says so.
TEST_F(HolderTest, UnsoundStoredValuesAreRepairedAndLogged) {
  // The strings "NaN" and "-Infinity" are read as those numbers, so this text loads without being
  // unreadable and it is the repair that has to catch them. Money and the multipliers take the
  // config's values, while the negative price and kill count go to 0, not to the config's start
  // price of 20.
  store.SetString("PlayerStorageObject", R"({"Money":"NaN","CurrentDetailPrice":-40,"IncomeMultiplier":0.0,)"
                                         R"("FireRateMultiplier":"-Infinity","EnemyKilled":-3})");
  engine::LogCapture log;
  Create();
  const PlayerData& d = holder->PlayerData();
  EXPECT_EQ(d.Money, 10.f);
  EXPECT_EQ(d.CurrentDetailPrice, 0);
  EXPECT_EQ(d.IncomeMultiplier, 1.5f);
  EXPECT_EQ(d.FireRateMultiplier, 2.f);
  EXPECT_EQ(d.EnemyKilled, 0);
  EXPECT_EQ(log.Count(engine::LogLevel::Error, "repaired Money: NaN -> 10"), 1);
}

// A long box list keeps its text between saves: whatever changed in between (the list
// through the mutators or directly, its length, any other member), the stored text is the
// record's whole text, as written from scratch.
TEST_F(HolderTest, SavingWithALongBoxListStoresTheWholeRecordEveryTime) {
  Create();
  // The reference is used for all changes below, so it relies on the holder keeping its record in
  // one place and changing it there.
  auto& data = holder->PlayerData();
  data.DetailsInTrash = std::vector<int32_t>(500, 0);
  const std::vector<std::pair<const char*, std::function<void()>>> changes{
      {"first save", [&] { holder->Save(); }},
      {"money only", [&] { holder->AddMoney(2.5f); }},
      {"a detail in", [&] { holder->AddDetailInTrash(4); }},
      {"a detail out", [&] { holder->RemoveDetailInTrash(0); }},
      {"a level changed in place", [&] {
         (*data.DetailsInTrash)[100] = 7;
         // One detail went in and one out before this, so the list is back at 500 entries and only
         // entry 100 differs. A kept text checked by length alone would be stale here.
         holder->Save();
       }},
      {"a flag", [&] {
         data.BoxTutorialWasShown = true;
         holder->Save();
       }},
      {"the list cut short", [&] {
         data.DetailsInTrash->resize(3);
         holder->Save();
       }},
      {"long again", [&] {
         data.DetailsInTrash->assign(300, 2);
         holder->Save();
       }},
      {"no list", [&] {
         data.DetailsInTrash.reset();
         holder->Save();
       }},
      {"long once more", [&] {
         data.DetailsInTrash = std::vector<int32_t>(300, 2);
         // The same 300 entries as before the list was dropped: text kept from then would be right
         // again, but must not have been used for the save in between.
         holder->Save();
       }},
      {"a board", [&] {
         data.Details = {SlotData{{0, 0, 0}, 3}, SlotData{{1, 0, 0}, std::nullopt}, SlotData{{0, 0, 1}, 5}};
         holder->Save();
       }},
      {"money with the board as it was", [&] { holder->AddMoney(1.0); }},
      {"a cell emptied in place", [&] {
         (*data.Details)[0].DetailLevel.reset();
         // The board still has three cells; only the content of one changes, so comparing the
         // number of cells would miss it. The next two changes do the same with a filled cell and
         // a moved one.
         holder->Save();
       }},
      {"a cell filled in place", [&] {
         (*data.Details)[1].DetailLevel = 4;
         holder->Save();
       }},
      {"a cell moved", [&] {
         (*data.Details)[2].GridPosition.z = 2;
         holder->Save();
       }},
      {"the board emptied", [&] {
         data.Details->clear();
         holder->Save();
       }},
  };
  // The order of the changes is part of the test, since each save starts from whatever the one
  // before it left behind. The expected text is encoded anew from the record after each change.
  for (const auto& [what, change] : changes) {
    change();
    EXPECT_EQ(store.GetString("PlayerStorageObject"), PersistentStorage::ToJson(data)) << what;
  }
}

TEST_F(HolderTest, StoredRecordWithoutListsLoadsAnEmptyGridAndNoTrashList) {
  store.SetString("PlayerStorageObject", R"({"Money":55.5,"Details":null})");
  Create();
  EXPECT_EQ(holder->PlayerData().Money, 55.5f);
  // The two lists are treated differently: a null board becomes an empty one, while a box list
  // that is not in the text stays absent.
  EXPECT_EQ(holder->PlayerData().Details, std::vector<SlotData>{});
  EXPECT_FALSE(holder->PlayerData().DetailsInTrash.has_value());
  // The record type's value would be 0, which pays nothing: repaired to the new game's.
  EXPECT_EQ(holder->PlayerData().IncomeMultiplier, 1.5f);
  // Adding to an absent list has to create it first, and the result is stored as a list of one.
  holder->AddDetailInTrash(2);
  EXPECT_EQ(Stored().DetailsInTrash, std::vector<int32_t>{2});
}

TEST_F(HolderTest, StoredGridCellsUseTheirDocumentedForm) {
  Create();
  // A cell without a detail is written with a null level instead of being left out, so the stored
  // board keeps the position of its empty cells too.
  holder->SaveDetailsGrid({SlotData{{1, 0, 2}, 2}, SlotData{{0, 0, 0}, std::nullopt}});
  const std::string text = store.GetString("PlayerStorageObject");
  EXPECT_NE(text.find(R"("Details":[{"GridPosition":{"x":1,"y":0,"z":2},"DetailLevel":2},)"
                      R"({"GridPosition":{"x":0,"y":0,"z":0},"DetailLevel":null}],)"),
            std::string::npos)
      << text;
}

TEST_F(HolderTest, UnreadableStoredRecordStartsANewGameAndKeepsTheText) {
  store.SetString("PlayerStorageObject", R"({"Money":100.0,"CurrentDetailPrice":)");
  engine::LogCapture log;
  Create();
  // The text breaks off after a readable Money of 100, yet the new game's 10 is used: nothing is
  // taken from a record that is cut short. The text is kept under a second key because the next
  // save overwrites the first one.
  EXPECT_EQ(holder->PlayerData().Money, 10.f);
  EXPECT_EQ(holder->PlayerData().CurrentDetailPrice, 20);
  EXPECT_EQ(store.GetString("PlayerStorageObject.unreadable"), R"({"Money":100.0,"CurrentDetailPrice":)");
  EXPECT_EQ(log.Count(engine::LogLevel::Error, "cannot be read"), 1);
}

// One bad member costs that member only: it takes the new game's value, the rest loads.
TEST_F(HolderTest, ABadMemberTakesItsDefaultAndTheRestOfTheRecordLoads) {
  const std::string text =
      R"({"WeaponLevel":2,"CarLevel":1.5,"Money":"100","CurrentDetailPrice":40.0,"IncomeMultiplier":1.5,)"
      R"("FireRateMultiplier":1e39,"EnemyKilled":7,"LastEnemyOrder":2147483648,"Details":[)"
      R"({"GridPosition":{"x":0,"y":0,"z":0},"DetailLevel":1},{"GridPosition":{"x":1.5,"y":0,"z":0},"DetailLevel":3}],)"
      R"("DetailsInTrash":[1,"two",3],"TapWasShown":true} trailing junk)";
  store.SetString("PlayerStorageObject", text);
  engine::LogCapture log;
  Create();
  const PlayerData& d = holder->PlayerData();
  EXPECT_EQ(d.WeaponLevel, 2);
  EXPECT_EQ(d.CarLevel, 1);             // a fraction is no level: the new game's
  EXPECT_EQ(d.Money, 10.f);             // a string is no money: the new game's
  EXPECT_EQ(d.CurrentDetailPrice, 40);  // 40.0 is the whole number 40
  EXPECT_EQ(d.IncomeMultiplier, 1.5f);
  EXPECT_EQ(d.FireRateMultiplier, 2.f);  // no float holds 1e39: the new game's
  EXPECT_EQ(d.EnemyKilled, 7);
  // 2147483648 is one more than a 32-bit int can hold, so it is refused like the other bad members
  // instead of wrapping to a negative order.
  EXPECT_EQ(d.LastEnemyOrder, 0);
  ASSERT_TRUE(d.Details.has_value());
  // In a list the unit that is dropped is the element: the cell with x 1.5 goes with its level 3,
  // and "two" goes from the box list, which closes up to {1, 3}.
  ASSERT_EQ(d.Details->size(), 1u) << "the cell that does not read whole is left out";
  EXPECT_EQ((*d.Details)[0].DetailLevel, 1);
  EXPECT_EQ(d.DetailsInTrash, (std::vector<int32_t>{1, 3}));
  EXPECT_TRUE(d.TapWasShown);
  // The record did load, but the next save would lose the bad members for good, so the full text
  // is set aside here as well, junk after the closing brace included.
  EXPECT_EQ(store.GetString("PlayerStorageObject.unreadable"), text);
  EXPECT_EQ(log.Count(engine::LogLevel::Error, "is partly unreadable"), 1);
  EXPECT_TRUE(log.Contains("CarLevel")) << "the message names what took its default";
}

// One action's steps in a batch: the store hears of them once, when the outermost guard ends,
// with the whole record as it then is, and as urgently as the most urgent step asked.
TEST_F(HolderTest, ABatchOfSavesWritesTheRecordOnceAtItsEndAsUrgentlyAsItsMostUrgentStep) {
  Create();
  holder->AddMoney(100.f);
  // Hands over the save of the 100 just added. Otherwise it would still be waiting, and the
  // EndFrame() check after the batch could pass because of it.
  store.EndFrame();
  const std::string before = store.GetString("PlayerStorageObject");
  std::vector<double> seen;
  holder->OnMoneyChanged.Add([&](double money) { seen.push_back(money); });
  {
    // The guard needs a name: a temporary would end with its own statement and the steps below
    // would save one by one.
    const auto outer = holder->BatchSaves();
    holder->RemoveMoney(20);
    {
      const auto inner = holder->BatchSaves();
      // Raises the price and announces the unchanged money, which is why 110 - 20 = 90 is seen
      // twice although only one step changed it.
      holder->AddDetailsCost();
      holder->SaveDetailsGrid({SlotData{{0, 0, 0}, 0}});
    }
    EXPECT_EQ(store.GetString("PlayerStorageObject"), before) << "an inner guard saves nothing";
    EXPECT_EQ(seen, (std::vector<double>{90.0, 90.0})) << "the events come as the steps happen";
  }
  const PlayerData stored = Stored();
  EXPECT_EQ(stored.Money, 90.0);
  EXPECT_EQ(stored.CurrentDetailPrice, 25);
  ASSERT_TRUE(stored.Details && stored.Details->size() == 1u);
  EXPECT_EQ((*stored.Details)[0].DetailLevel, std::optional<int32_t>(0));
  EXPECT_NE(store.EndFrame(1.f / 60.f), 0u) << "a purchase's steps go at the end of their frame";

  // Steps that may all wait: the batch's one save waits too.
  {
    const auto batch = holder->BatchSaves();
    holder->EarnMoney(1.0, engine::PreferenceStore::Urgency::CanWait);
    holder->EarnMoney(1.0, engine::PreferenceStore::Urgency::CanWait);
  }
  // The batch's save is already in the store's text, 90 + 1 + 1 = 92, even though the frame's end
  // hands nothing over yet. Waiting delays the hand-over, not what a read returns.
  EXPECT_EQ(Stored().Money, 92.0);
  EXPECT_EQ(store.EndFrame(1.f / 60.f), 0u) << "money from hits waits, batched or not";
  // A batch in which nothing asked for a save writes nothing.
  const std::string now = store.GetString("PlayerStorageObject");
  { const auto batch = holder->BatchSaves(); }
  EXPECT_EQ(store.GetString("PlayerStorageObject"), now);
}

TEST_F(HolderTest, TheFrameHandsSavesToTheStoreAndQuitFlushes) {
  Create();
  holder->AddMoney(1.f);
  holder->AddMoney(1.f);
  // Two saves have been made, but a save alone hands nothing over, and loading wrote nothing
  // either, so the count is still 0.
  EXPECT_EQ(store.GetStats().handedGeneration, 0u);
  scene.Frame(1.f / 60.f);
  EXPECT_EQ(store.GetStats().handedGeneration, 1u);  // both saves in one hand-over
  holder->AddMoney(1.f);
  // No frame runs after the last save, so quitting itself has to hand it over, or the final coin
  // would be lost.
  scene.Quit();
  EXPECT_EQ(store.GetStats().handedGeneration, 2u);
}

TEST_F(HolderTest, ReadingBeforeCreationIsAProgrammingError) {
  // Create() is not used here: the scene is never started, so the holder exists without a loaded
  // record, and the fixture's `holder` stays null. Code that may run this early has to ask
  // IsLoaded() first, because reading the record throws instead of returning an empty one.
  auto& h = scene.CreateNode("early").AddComponent<PlayerDataHolder>();
  EXPECT_FALSE(h.IsLoaded());
  EXPECT_THROW(h.PlayerData(), std::logic_error);
}

}  // namespace
}  // namespace Plugins::Code::User
