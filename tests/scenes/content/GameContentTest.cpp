// The content files: the game's own load and check cleanly, and a broken file stops start-up
// with one message naming the file, the entry and the member at fault.
#include "persistent_storage/ConfigAssets.h"
#include "persistent_storage/Json.h"
#include "scenes/GameConfigs.h"
#include "tests/engine/platform/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

namespace {

using PersistentStorage::Json;
namespace fs = std::filesystem;

// The path is fixed at build time, so the tests find the assets from whatever directory they are
// run in.
fs::path GameAssets() { return fs::path(ROADMERGE_SOURCE_DIR) / "assets"; }

// A file that does not parse is recorded as a failure with its path and the parser's error. An
// empty value is then returned, so the caller has something to go on with.
Json ReadJson(const fs::path& path) {
  std::ifstream in(path);
  const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  std::string error;
  auto json = PersistentStorage::ParseJson(text, error);
  EXPECT_TRUE(json) << path << ": " << error;
  return json ? *json : Json();
}

// The message start-up stops with, or "" when the assets load.
std::string LoadError(const fs::path& assets) {
  // Only ConfigError is turned into text. An exception of another type passes through and fails
  // the test that called this, so a fault in the content must be reported as a ConfigError to
  // count as handled.
  try {
    scenes::GameConfigs::Load(assets);
  } catch (const PersistentStorage::ConfigError& e) {
    return e.what();
  }
  return "";
}

TEST(GameContent, TheGamesOwnContentLoads) {
  // Checked through the message first, so that a fault in the assets prints its own explanation.
  // The load below then supplies the values.
  EXPECT_EQ(LoadError(GameAssets()), "");
  const auto configs = scenes::GameConfigs::Load(GameAssets());
  const auto& c = configs.content;
  EXPECT_FALSE(c.details.levels.empty());
  // Pictures belong to levels by index, so the two lists must be equally long. The colour test
  // below reads both with the same index.
  EXPECT_EQ(c.detailPictures.size(), c.details.levels.size());
  // Models and configured weapons come from different files, and their counts have to agree.
  EXPECT_EQ(c.weapons.models.size(), configs.weapons.size());
  EXPECT_FALSE(c.car.stages.empty());
  EXPECT_FALSE(c.enemies.templates.empty());
  EXPECT_FALSE(c.road.looks.empty());
}

// A level reads as itself on the board and in the box panel: no two levels share a colour,
// and no two share both their picture's shape and colour.
TEST(GameContent, EveryDetailLevelHasItsOwnColourAndPicture) {
  // The rule is stricter for levels than for pictures: two levels may never share a colour, while
  // two pictures may share a shape or a colour as long as they do not share both.
  const auto configs = scenes::GameConfigs::Load(GameAssets());
  const auto& levels = configs.content.details.levels;
  const auto& pictures = configs.content.detailPictures;
  // Starting b after a compares each pair once and no level with itself. Three levels give the
  // pairs 0-1, 0-2 and 1-2.
  for (size_t a = 0; a < levels.size(); ++a)
    for (size_t b = a + 1; b < levels.size(); ++b) {
      EXPECT_FALSE(engine::Color(levels[a].color) == engine::Color(levels[b].color)) << levels[a].name << " / " << levels[b].name;
      EXPECT_FALSE(pictures[a].kind == pictures[b].kind && pictures[a].color == pictures[b].color)
          << levels[a].name << " / " << levels[b].name;
    }
}

// One way to break one content file. A null edit removes the file, so a row with raw text still
// needs an edit that does nothing, as the Weapons row with the cut-off JSON has.
struct Broken {
  const char* file;                      // under content/, without ".json"
  std::function<void(Json&)> edit;       // null: the file is removed
  const char* raw = nullptr;             // written instead of the edited JSON
  // Each piece must occur somewhere in the one message. Their order is not checked.
  std::vector<std::string> expected;     // pieces of the message
};

// Each row damages its own copy of the real assets in one place, so the message can be tied to
// that fault alone.
TEST(GameContent, ABrokenFileIsNamedWithItsEntryAndMember) {
  // The rows point into the real content by index and expect the names found there: templates[2]
  // must be "Van" and its parts[1] "RearDoorL". Reordering or renaming entries in the assets means
  // changing these rows too. Some faults appear only between entries. Moving the start of looks[8]
  // up by 100 leaves a stretch of kills without a look, and removing the last weapon model leaves
  // a level of WeaponConfig.json without one.
  const std::vector<Broken> cases = {
      {"Details", nullptr, nullptr, {"Details.json", "missing"}},
      {"Weapons", [](Json&) {}, "{\"models\": [", {"Weapons.json", "not valid JSON"}},
      {"Enemies", [](Json& j) { j["templates"][2]["parts"][1]["hpPercent"] = "high"; }, nullptr,
       {"Enemies.json", "templates[2] \"Van\" > parts[1] \"RearDoorL\"", "member \"hpPercent\"", "expected a number"}},
      {"Enemies", [](Json& j) { j["templates"][0]["collider"]["size"] = Json::array({1, 2}); }, nullptr,
       {"Enemies.json", "templates[0] \"Sedan\"", "member \"collider.size\"", "[x, y, z]"}},
      {"Enemies", [](Json& j) { j["templates"][1]["hp"] = 0; }, nullptr,
       {"Enemies.json", "templates[1] \"Pickup\"", "member \"hp\"", "0 is outside the range"}},
      {"Enemies", [](Json& j) { j["templates"][0]["parts"][0]["hpPercent"] = 1.5; }, nullptr,
       {"Enemies.json", "templates[0] \"Sedan\" > parts[0] \"RearBumper\"", "member \"hpPercent\"", "outside the range 0 to 1"}},
      {"Enemies", [](Json& j) { j["templates"][3]["targetPoints"][0]["effect"] = "Sparkle"; }, nullptr,
       {"Enemies.json", "templates[3] \"Muscle\" > targetPoints[0]", "member \"effect\"", "\"Sparkle\""}},
      {"Enemies", [](Json& j) { j["templates"][4]["name"] = "Sedan"; }, nullptr,
       {"Enemies.json", "templates[4] \"Sedan\"", "member \"name\"", "another entry"}},
      {"Enemies", [](Json& j) { j["tiers"][0]["fromKills"] = 5; }, nullptr,
       {"Enemies.json", "tiers[0] \"Streets\"", "member \"fromKills\"", "starts at 0"}},
      {"Enemies", [](Json& j) { j["tiers"][1]["templates"][0] = "Hearse"; }, nullptr,
       {"Enemies.json", "tiers[1] \"City\"", "member \"templates\"", "no template named \"Hearse\""}},
      {"Details", [](Json& j) { j["levels"][0]["parts"][0]["color"] = "red"; }, nullptr,
       {"Details.json", "levels[0] \"Crate\" > parts[0] \"Cube\"", "member \"color\"", "#rrggbb"}},
      {"Details", [](Json& j) { j["levels"][1]["parts"][0]["parts"] = Json::array({Json::object()}); }, nullptr,
       {"Details.json", "levels[1] \"Gear\" > parts[0] \"Disc\"", "member \"parts\"", "holds no parts"}},
      {"Details", [](Json& j) { j["levels"][2]["parts"][1]["shape"] = "Pyramid"; }, nullptr,
       {"Details.json", "levels[2] \"Wedge\" > parts[1] \"Wedge\"", "member \"shape\"", "\"Pyramid\""}},
      {"Details", [](Json& j) { j["levels"] = Json::array(); }, nullptr, {"Details.json", "member \"levels\"", "no level"}},
      {"Car", [](Json& j) { j["stages"][1]["body"] = "Nope"; }, nullptr,
       {"Car.json", "stages[1] \"Sport\"", "member \"body\"", "no body named \"Nope\""}},
      {"Car", [](Json& j) { j["stages"][2]["turnOff"][0] = "Van"; }, nullptr,
       {"Car.json", "stages[2] \"Muscle\"", "member \"turnOff\"", "\"Van\""}},
      {"Car", [](Json& j) { j["bodies"][0]["flyEase"] = "Wobbly"; }, nullptr,
       {"Car.json", "bodies[0] \"Compact\"", "member \"flyEase\"", "\"Wobbly\""}},
      {"Car", [](Json& j) { j["stages"][5]["workshopCells"] = 3; }, nullptr,
       {"Car.json", "stages[5] \"GT\"", "member \"workshopCells\"", "the stage before"}},
      {"Car", [](Json& j) { j["stages"][3].erase("workshopCells"); }, nullptr,
       {"Car.json", "stages[3] \"Racer\"", "member \"workshopCells\"", "every stage must"}},
      {"Car", [](Json& j) { j["workshopOpenOrder"][2] = Json::array({4, 0}); }, nullptr,
       {"Car.json", "workshopOpenOrder[2]", "outside the board"}},
      {"Weapons", [](Json& j) { j["models"].erase(j["models"].size() - 1); }, nullptr,
       {"Weapons.json", "member \"models\"", "no model of level", "WeaponConfig.json"}},
      {"Weapons", [](Json& j) { j["models"][1]["level"] = 0; }, nullptr,
       {"Weapons.json", "models[1] \"Twin\"", "member \"level\"", "another model shows level 0"}},
      {"Road", [](Json& j) { j["looks"][5]["untilKills"] = 100; }, nullptr,
       {"Road.json", "looks[5] \"Beach\"", "member \"untilKills\"", "above fromKills"}},
      {"Road", [](Json& j) { for (auto& look : j["looks"]) look["fromKills"] = 10; }, nullptr,
       {"Road.json", "member \"looks\"", "from the start"}},
      {"Road", [](Json& j) { j["looks"][8]["fromKills"] = j["looks"][8]["fromKills"].get<int>() + 100; }, nullptr,
       {"Road.json", "member \"looks\"", "no look is there from", "\"Autumn\" starts later"}},
      {"Road", [](Json& j) { j["looks"][11]["untilKills"] = 5000; }, nullptr,
       {"Road.json", "member \"looks\"", "from 5000 kills on"}},
      {"Road", [](Json& j) { j["looks"][0]["trees"] = 3; }, nullptr,
       {"Road.json", "looks[0] \"Countryside\"", "member \"trees\"", "unknown member"}},
      {"Road", [](Json& j) { j["looks"][1]["parts"][0]["repeat"] = Json::object({{"count", 0}}); }, nullptr,
       {"Road.json", "looks[1] \"RaceTrack\" > parts[0]", "member \"repeat.count\"", "outside the range 1 to"}},
  };
  for (const Broken& c : cases) {
    // Created inside the loop, so each row gets a directory of its own and no fault carries over
    // to the next row.
    engine::testing::TempDir dir;
    // The whole tree is copied, not just the file to be broken, because loading reads the files
    // together and checks some against others.
    fs::copy(GameAssets(), dir.Path(), fs::copy_options::recursive);
    const fs::path file = dir.Path() / "content" / (std::string(c.file) + ".json");
    // An empty std::function would throw if called, so the removal case has to be split off before
    // the edit.
    if (!c.edit) {
      fs::remove(file);
    } else {
      // Reads the copy, so the edit works on the real content and the source assets stay
      // untouched.
      Json json = ReadJson(file);
      c.edit(json);
      // Raw text takes precedence over the edited JSON, which is how a file that is not JSON at
      // all gets written. The temporary stream closes at the end of the statement, before the load
      // below opens the file.
      std::ofstream(file) << (c.raw ? std::string(c.raw) : json.dump(2));
    }
    const std::string error = LoadError(dir.Path());
    // A broken file that loads ends the whole test here, and later rows are not tried. The first
    // expected piece is the file name, so the output tells which row it was.
    ASSERT_FALSE(error.empty()) << c.expected.front();
    // Missing pieces do not stop the loop, so one run lists all that are absent, each next to the
    // full message.
    for (const std::string& piece : c.expected) EXPECT_NE(error.find(piece), std::string::npos) << piece << "\n  in: " << error;
  }
}

}  // namespace
