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

// Points at the shipped assets themselves, so tests may only read from here. A test that changes a
// file first copies the tree into a TempDir and edits the copy.
fs::path GameAssets() { return fs::path(ROADMERGE_SOURCE_DIR) / "assets"; }

Json ReadJson(const fs::path& path) {
  std::ifstream in(path);
  const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  std::string error;
  auto json = PersistentStorage::ParseJson(text, error);
  // EXPECT and not ASSERT, because gtest's ASSERT macros return from the function without a value
  // and do not compile in one that returns Json. A parse failure is therefore recorded, and the
  // caller goes on with a default Json.
  EXPECT_TRUE(json) << path << ": " << error;
  return json ? *json : Json();
}

// The message start-up stops with, or "" when the assets load.
std::string LoadError(const fs::path& assets) {
  try {
    // The loaded configs are dropped, as callers want just the outcome. Any exception other than
    // ConfigError passes through and gtest fails the test with it, so a start-up error of the
    // wrong type does not count as a proper message.
    scenes::GameConfigs::Load(assets);
  } catch (const PersistentStorage::ConfigError& e) {
    return e.what();
  }
  return "";
}

TEST(GameContent, TheGamesOwnContentLoads) {
  // Comparing the text with "" puts the loader's whole message in the test report if the shipped
  // content stops loading.
  EXPECT_EQ(LoadError(GameAssets()), "");
  const auto configs = scenes::GameConfigs::Load(GameAssets());
  const auto& c = configs.content;
  EXPECT_FALSE(c.details.levels.empty());
  // Levels and pictures are matched by index. The next test reads pictures[b] for every level
  // index b, so it depends on these sizes being equal.
  EXPECT_EQ(c.detailPictures.size(), c.details.levels.size());
  EXPECT_EQ(c.weapons.models.size(), configs.weapons.size());
  EXPECT_FALSE(c.car.stages.empty());
  EXPECT_FALSE(c.enemies.templates.empty());
  EXPECT_FALSE(c.road.looks.empty());
}

// A level reads as itself on the board and in the box panel: no two levels share a colour,
// and no two share both their picture's shape and colour.
TEST(GameContent, EveryDetailLevelHasItsOwnColourAndPicture) {
  const auto configs = scenes::GameConfigs::Load(GameAssets());
  const auto& levels = configs.content.details.levels;
  const auto& pictures = configs.content.detailPictures;
  // b starts at a + 1, so each pair is compared once and no level is compared with itself. With 12
  // levels that makes 66 pairs.
  for (size_t a = 0; a < levels.size(); ++a)
    for (size_t b = a + 1; b < levels.size(); ++b) {
      EXPECT_FALSE(engine::Color(levels[a].color) == engine::Color(levels[b].color)) << levels[a].name << " / " << levels[b].name;
      // Two pictures may share a kind or a colour, and the check fails when both match. The colour
      // here is the picture's own field, checked apart from the level's colour above.
      EXPECT_FALSE(pictures[a].kind == pictures[b].kind && pictures[a].color == pictures[b].color)
          << levels[a].name << " / " << levels[b].name;
    }
}

// One way to break one content file. The removal branch is tested first, so a case that sets raw
// must still give an edit that is not null; the Weapons case passes one that does nothing.
struct Broken {
  const char* file;                      // under content/, without ".json"
  std::function<void(Json&)> edit;       // null: the file is removed
  const char* raw = nullptr;             // written instead of the edited JSON
  // Must not be empty: the first piece also labels the failure when the load reports no error.
  std::vector<std::string> expected;     // pieces of the message
};

TEST(GameContent, ABrokenFileIsNamedWithItsEntryAndMember) {
  // Indexes and names here follow the shipped content, so reordering or renaming entries in the
  // assets means updating these cases. The name in a message is the one after the edit:
  // templates[4] is expected as "Sedan" because the case has just renamed it.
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
      {"Road", [](Json& j) {
         auto& look = j["looks"][8];  // starts halfway through its range: the kills before it have no look
         // Integer division gives the middle of the range. A look from 100 to 200 kills would now
         // start at 150, leaving 100 to 149 without a look.
         look["fromKills"] = (look["fromKills"].get<int>() + look["untilKills"].get<int>()) / 2;
       }, nullptr,
       {"Road.json", "member \"looks\"", "no look is there from", "\"Autumn\" starts later"}},
      {"Road", [](Json& j) { j["looks"][11]["untilKills"] = 5000; }, nullptr,
       {"Road.json", "member \"looks\"", "from 5000 kills on"}},
      {"Road", [](Json& j) { j["looks"][0]["trees"] = 3; }, nullptr,
       {"Road.json", "looks[0] \"Countryside\"", "member \"trees\"", "unknown member"}},
      {"Road", [](Json& j) { j["looks"][1]["parts"][0]["repeat"] = Json::object({{"count", 0}}); }, nullptr,
       {"Road.json", "looks[1] \"RaceTrack\" > parts[0]", "member \"repeat.count\"", "outside the range 1 to"}},
  };
  for (const Broken& c : cases) {
    // A new directory for each case, so the damage of one case does not carry over into the next.
    // The whole tree is copied because Load takes the assets root and reads more than the content
    // folder.
    engine::testing::TempDir dir;
    fs::copy(GameAssets(), dir.Path(), fs::copy_options::recursive);
    const fs::path file = dir.Path() / "content" / (std::string(c.file) + ".json");
    if (!c.edit) {
      fs::remove(file);
    } else {
      Json json = ReadJson(file);
      c.edit(json);
      // The unnamed stream closes at the end of this statement, so the text is fully on disk
      // before LoadError reads it. raw is wrapped in a string only after the null test.
      std::ofstream(file) << (c.raw ? std::string(c.raw) : json.dump(2));
    }
    const std::string error = LoadError(dir.Path());
    // ASSERT leaves the whole test, so the cases after a file that loads by mistake are not run. A
    // missing piece below is an EXPECT and lets the loop go on.
    ASSERT_FALSE(error.empty()) << c.expected.front();
    for (const std::string& piece : c.expected) EXPECT_NE(error.find(piece), std::string::npos) << piece << "\n  in: " << error;
  }
}

// What one file cannot see: the levels of the details, the weapon and the car agree; a file
// replaced by a folder or grown past any hand-made size, a repeat that multiplies into more
// parts than a machine holds, and a missing record whose values before authoring are not the
// game's are each one message naming the file.
struct Across {
  const char* name;
  // Gets the assets root and not a single file, so a case can change several files together or
  // swap one for a folder. It is called without a null test, so each case needs one.
  std::function<void(const fs::path& assets)> edit;
  std::vector<std::string> expected;  // pieces of the message; empty: the assets load
};

void EditJson(const fs::path& file, const std::function<void(Json&)>& edit) {
  // The file is read completely and closed before the stream below opens it, since opening for
  // writing empties it.
  Json json = ReadJson(file);
  edit(json);
  std::ofstream(file) << json.dump(2);
}

// One more weapon level (a copy of the last, one level up) with its model.
void AddWeaponLevel(const fs::path& assets) {
  EditJson(assets / "config" / "WeaponConfig.json", [](Json& j) {
    // A copy, not a reference: raising the level must leave the existing last entry as it was.
    Json next = j.back();
    next["level"] = next["level"].get<int>() + 1;
    j.push_back(next);
  });
  // The model list has to grow along with the config, since each weapon level needs a model.
  // Without this step the load would stop on Weapons.json and not reach the comparison under test.
  EditJson(assets / "content" / "Weapons.json", [](Json& j) {
    Json next = j["models"].back();
    next["level"] = next["level"].get<int>() + 1;
    next["name"] = "Next";
    j["models"].push_back(next);
  });
}

void AddDetailLevel(const fs::path& assets) {
  // The copy keeps its name and colour, and the case that adds a level to all three expects that
  // to load. Distinct colours are held by the test on the shipped levels above, not by loading.
  EditJson(assets / "content" / "Details.json", [](Json& j) { j["levels"].push_back(j["levels"].back()); });
}

void AddCarStage(const fs::path& assets) {
  EditJson(assets / "content" / "Car.json", [](Json& j) {
    // A stage has no level number to raise here; its place in the list counts. The copy keeps
    // workshopCells equal to the stage before, which is accepted, while a smaller value is an
    // error.
    Json next = j["stages"].back();
    next["name"] = "Next";
    j["stages"].push_back(next);
  });
}

// A part repeated `count` times in each of `depth` nested groups.
Json Nested(int count, int depth) {
  Json part = {{"name", "Bolt"}, {"shape", "Box"}};
  for (int i = 0; i < depth; ++i) {
    part["repeat"] = {{"count", count}, {"position", Json::array({0.01, 0, 0})}};
    // Wraps the part in a group that the next pass repeats; the last pass skips this, so the
    // outermost entry carries a repeat too. Nested(70, 2) repeats Bolt 70 times inside Row0, then
    // Row0 70 times: 4900 bolts.
    if (i + 1 < depth) part = {{"name", "Row" + std::to_string(i)}, {"parts", Json::array({part})}};
  }
  return part;
}

TEST(GameContent, CrossFileLevelsBoundsAndFilesAreCheckedAtStart) {
  // Built as a path so that string() uses the platform's own separator, as the message is expected
  // to.
  const fs::path details = fs::path("content") / "Details.json";
  // The rule behind the level cases: there must be as many car stages as detail levels, and no
  // more weapon levels than detail levels. The counts 12 and 13 come from the shipped files and
  // change with them.
  const std::vector<Across> cases = {
      {"the shipped assets", [](const fs::path&) {}, {}},
      {"a 13th weapon level with 12 detail levels", AddWeaponLevel,
       {details.string(), "lists 12 detail levels, but", "WeaponConfig.json has 13 weapon levels",
        "weapon Lv.13 and above can never be reached"}},
      {"a 13th weapon and detail level with 12 car stages",
       [](const fs::path& a) {
         // Weapon and detail levels now agree at 13, so the 12 car stages are the one mismatch
         // left to report.
         AddWeaponLevel(a);
         AddDetailLevel(a);
       },
       {details.string(), "lists 13 detail levels, but", "Car.json has 12 car stages", "Lv.13 or above would upgrade nothing on the car"}},
      {"a 13th car stage with 12 detail levels", AddCarStage,
       {details.string(), "Car.json has 13 car stages", "car Lv.13 and above can never be reached"}},
      {"a 13th level of all three",
       [](const fs::path& a) {
         AddWeaponLevel(a);
         AddDetailLevel(a);
         AddCarStage(a);
       },
       {}},
      // A shorter weapon ladder is a design: its last level stays to the end.
      {"fewer weapon levels than details",
       [](const fs::path& a) {
         // Config and models shrink together, because a weapon level without its model is an error
         // of its own.
         EditJson(a / "config" / "WeaponConfig.json", [](Json& j) { j.erase(j.size() - 1); });
         EditJson(a / "content" / "Weapons.json", [](Json& j) { j["models"].erase(j["models"].size() - 1); });
       },
       {}},
      {"three nested repeats of 1000",
       [](const fs::path& a) {
         // 1000 * 1000 * 1000 is a billion parts. The message says "over 50000" and gives no
         // total, so the check need not build or count them all.
         EditJson(a / "content" / "Weapons.json", [](Json& j) { j["models"][0]["parts"].push_back(Nested(1000, 3)); });
       },
       {"Weapons.json", "models[0]", "makes over 50000 parts with its repeats; a model may make 5000 at most"}},
      {"many models just under the bound",
       [](const fs::path& a) {
         EditJson(a / "content" / "Enemies.json", [](Json& j) {
           // Each template gains 4900 parts and stays within the 5000 allowed for a model. Ten of
           // them add 49000 and eleven add 53900, so it is the sum over the file that passes
           // 50000.
           for (auto& t : j["templates"]) t["body"].push_back(Nested(70, 2));
         });
       },
       {"Enemies.json", "the file's models make over 50000 parts", "a file may make 50000 at most"}},
      {"the box's model", [](const fs::path& a) {
         // Adds 100 * 100 = 10000 bolts. The expected total is exact, so changing the parts in the
         // shipped Box.json can change the 10112 as well.
         EditJson(a / "content" / "Box.json", [](Json& j) { j["parts"].push_back(Nested(100, 2)); });
       },
       {"Box.json", "makes 10112 parts with its repeats"}},
      {"a content file replaced by a folder",
       [](const fs::path& a) {
         // The file has to go first, since a folder cannot be created under a name already in use.
         fs::remove(a / "content" / "Road.json");
         fs::create_directory(a / "content" / "Road.json");
       },
       {"Content asset", "Road.json: is a folder, not a file"}},
      {"the layout replaced by a folder",
       [](const fs::path& a) {
         fs::remove(a / "layout" / "ScreenLayout.json");
         fs::create_directory(a / "layout" / "ScreenLayout.json");
       },
       {"Screen layout", "ScreenLayout.json: is a folder, not a file"}},
      {"the effects layout replaced by a folder",
       [](const fs::path& a) {
         fs::remove(a / "layout" / "Effects.json");
         fs::create_directory(a / "layout" / "Effects.json");
       },
       {"Effects asset", "Effects.json: is a folder, not a file"}},
      {"a configuration file that is a device",
       [](const fs::path& a) {
         fs::remove(a / "config" / "RoadConfig.json");
         // /dev/zero never ends, so reading it to the end would hang or use up memory. The file
         // type has to be checked before reading, and through the link.
         fs::create_symlink("/dev/zero", a / "config" / "RoadConfig.json");
       },
       {"Configuration asset", "RoadConfig.json: is not a regular file"}},
      {"a content file larger than any hand-made one",
       [](const fs::path& a) {
         // 9 << 20 is 9437184 spaces, above the limit of 8388608 bytes. Trailing spaces keep the
         // JSON valid, so size is the one thing wrong with the file.
         std::ofstream(a / "content" / "Details.json", std::ios::app) << std::string(9 << 20, ' ');
       },
       {"Details.json", "bytes; a data file may hold 8388608 at most"}},
      {"no PlayerDataConfig.json", [](const fs::path& a) { fs::remove(a / "config" / "PlayerDataConfig.json"); },
       {"Configuration asset", "PlayerDataConfig.json: is missing (the game ships it"}},
      {"no PlayerActionsConfig.json", [](const fs::path& a) { fs::remove(a / "config" / "PlayerActionsConfig.json"); },
       {"Configuration asset", "PlayerActionsConfig.json: is missing (the game ships it"}},
      // Where the values before authoring are the design, a missing file still means them.
      {"no RoadConfig.json or UpgradeConfig.json",
       [](const fs::path& a) {
         for (const char* f : {"RoadConfig.json", "UpgradeConfig.json"}) fs::remove(a / "config" / f);
       },
       {}},
  };
  for (const Across& c : cases) {
    // Adds the case's name to each failure reported in this pass of the loop, including the checks
    // that print no label of their own.
    SCOPED_TRACE(c.name);
    engine::testing::TempDir dir;
    fs::copy(GameAssets(), dir.Path(), fs::copy_options::recursive);
    c.edit(dir.Path());
    const std::string error = LoadError(dir.Path());
    if (c.expected.empty()) {
      EXPECT_EQ(error, "");
      continue;
    }
    ASSERT_FALSE(error.empty());
    // The message must fit on one line, whichever file or files it speaks of.
    EXPECT_EQ(error.find('\n'), std::string::npos) << error;
    for (const std::string& piece : c.expected) EXPECT_NE(error.find(piece), std::string::npos) << piece << "\n  in: " << error;
  }
}

}  // namespace
