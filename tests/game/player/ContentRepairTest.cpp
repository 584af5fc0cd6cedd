// A save played with a smaller content folder (--assets holding fewer levels) is lowered to fit
// for the run, but the stored record keeps what it holds: back on the full content nothing is
// lost. Repairs of the record's own faults are still written back.
#include "game/player/PlayerDataHolder.h"
#include "game/storage/PlayerData.h"
#include "persistent_storage/Json.h"
#include "persistent_storage/JsonCodec.h"
#include "support/GameSceneFixture.h"
#include "tests/engine/platform/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using PersistentStorage::Json;
using testing_support::GameSceneFixture;

void EditJson(const fs::path& file, const std::function<void(Json&)>& edit) {
  std::ifstream in(file);
  std::string error;
  auto json = PersistentStorage::ParseJson(std::string(std::istreambuf_iterator<char>(in), {}), error);
  ASSERT_TRUE(json) << file << ": " << error;
  edit(*json);
  std::ofstream(file) << json->dump(2);
}

// The game's assets cut to their first `levels` detail levels, car stages and weapon levels.
void CutTo(const fs::path& assets, size_t levels) {
  fs::copy(GameSceneFixture::GameAssetsDir(), assets, fs::copy_options::recursive);
  auto cut = [&](Json& list) {
    while (list.size() > levels) list.erase(list.size() - 1);
  };
  EditJson(assets / "content" / "Details.json", [&](Json& j) { cut(j["levels"]); });
  EditJson(assets / "content" / "Car.json", [&](Json& j) { cut(j["stages"]); });
  EditJson(assets / "content" / "Weapons.json", [&](Json& j) { cut(j["models"]); });
  EditJson(assets / "config" / "WeaponConfig.json", cut);
}

struct Case {
  const char* name;
  int weapon, car;
  std::vector<std::optional<int>> board;
  std::vector<int32_t> box;
  bool keptAsItWas;  // else the run's progress is written as usual
};

TEST(ContentRepair, ASmallerContentFolderNeverLowersTheStoredRecord) {
  engine::testing::TempDir dir;
  CutTo(dir / "assets", 5);
  const std::vector<Case> cases = {
      {"weapon and car above the content, board and box too", 10, 10, {10, 2, 11}, {10, 11, 1}, true},
      {"only the weapon above", 9, 2, {1}, {}, true},
      {"only the car above", 1, 7, {}, {}, true},
      {"only a detail on the board above", 1, 1, {3, 6}, {}, true},
      {"only a detail in the box above", 1, 1, {}, {0, 8}, true},
      {"everything within the content", 4, 4, {4, 0}, {3}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Plugins::Code::User::PlayerData data;
    data.Money = 500;
    data.CurrentDetailPrice = 10;
    data.WeaponLevel = c.weapon;
    data.CarLevel = c.car;
    data.TapWasShown = data.DetailMergeTutorialWasShown = data.WeaponMergeTutorialWasShown = data.BoxTutorialWasShown = true;
    data.Details.emplace();
    for (size_t i = 0; i < c.board.size(); ++i)
      data.Details->push_back({engine::Vec3i(static_cast<int>(i) / 3, 0, static_cast<int>(i) % 3), c.board[i]});
    data.DetailsInTrash = c.box;
    GameSceneFixture::Options options;
    options.assetsDir = dir / "assets";
    options.storedRecord = PersistentStorage::ToJson(data);
    GameSceneFixture game(options);
    game.Step(120);
    // The run plays what the content has: nothing above its highest level.
    EXPECT_LE(game.Record().WeaponLevel, 4);
    EXPECT_LE(game.Record().CarLevel, 4);
    game.Holder().EarnMoney(25);  // a change of the run, which saves
    game.Quit();
    EXPECT_EQ(game.Holder().HoldsBackForContent(), c.keptAsItWas);
    if (c.keptAsItWas) {
      EXPECT_EQ(game.StoredRecordText(), *options.storedRecord);
    } else {
      EXPECT_NE(game.StoredRecordText(), *options.storedRecord) << "the run's progress is written";
    }
  }
}

}  // namespace
