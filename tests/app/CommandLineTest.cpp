/*
 * Checks how command-line words become options or a refusal. A test hands a word list to the
 * parser and reads back ok(), the error text and the options; the help text, the window settings
 * and the save path have checking functions of their own, called directly. Refusals are mostly
 * held in tables that pair an input with a piece of the message it must give. Tests that need
 * files make them in a temporary folder of their own, and several end by proving that checking
 * left nothing on disk.
 */
#include "app/CommandLine.h"
#include "tests/app/AppTestSupport.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

namespace {

// Puts a program name in front, as main receives it. The parser has to skip that entry: an empty
// list must succeed, while a stray word such as "level1" is refused.
app::ParsedCommandLine Parse(std::initializer_list<std::string> args) {
  std::vector<std::string> owned{"roadmerge"};
  owned.insert(owned.end(), args);
  std::vector<const char*> argv;
  // The pointers are taken only once owned is full, because a later insertion could move the
  // strings and leave them dangling. The strings end with this function, so the parsed result must
  // not point into argv.
  for (const auto& a : owned) argv.push_back(a.c_str());
  return app::ParseCommandLine(static_cast<int>(argv.size()), argv.data());
}

TEST(CommandLineTest, HeadlessRunWithEveryOption) {
  apptest::TempDir dir;
  // The script has to exist before parsing, since a missing one is refused as bad input.
  apptest::WriteFile(dir / "play.txt", "tap\n");
  const auto save = (dir / "prefs.sqlite3").string();
  // --bot and --verbose take no value and stand between options that do, so a parser that
  // swallowed the word after them would lose --seed or --assets.
  const auto p = Parse({"--headless", "--frames", "7200", "--bot", "--seed", "42", "--save", save, "--verbose", "--assets",
                        apptest::GameAssets().string(), "--script", (dir / "play.txt").string()});
  ASSERT_TRUE(p.ok()) << p.error;
  EXPECT_TRUE(p.options.headless);
  EXPECT_EQ(p.options.frames, 7200);
  EXPECT_TRUE(p.options.bot);
  EXPECT_EQ(p.options.seed, 42u);
  EXPECT_EQ(p.options.savePath, save);
  EXPECT_EQ(p.options.scriptPath, dir / "play.txt");
  // Checking the save path creates nothing.
  EXPECT_FALSE(std::filesystem::exists(dir / "sub"));
}

TEST(CommandLineTest, DefaultsNeedNoArguments) {
  const auto p = Parse({});
  ASSERT_TRUE(p.ok()) << p.error;
  EXPECT_FALSE(p.options.headless);
  EXPECT_FALSE(p.options.frames);
  EXPECT_TRUE(std::filesystem::is_directory(p.options.assetsDir));
  EXPECT_FALSE(p.options.savePath.empty());
}

// The policies are "value" and the words of the game's table of bonus kinds, each parsed to
// its kind; the list the balance script asks for, the help and the refusal name the same words.
TEST(CommandLineTest, BotBonusPolicies) {
  namespace Up = Plugins::Code::User::Upgrades;
  // Leaving the option out and asking for "value" both give nullopt; only a named bonus kind fills
  // botBonus.
  EXPECT_EQ(Parse({"--bot"}).options.botBonus, std::nullopt);
  const auto byValue = Parse({"--bot", "--bot-bonus", "value"});
  ASSERT_TRUE(byValue.ok()) << byValue.error;
  EXPECT_EQ(byValue.options.botBonus, std::nullopt);
  // Starts with "value" and grows in table order, so the comparison after the loop fixes the order
  // of the policies as well as the words.
  std::vector<std::string> words{"value"};
  const std::string help = app::HelpText();
  const auto refused = Parse({"--bot", "--bot-bonus", "speed"});
  EXPECT_EQ(refused.error, "--bot-bonus needs value, " + Up::BonusKindWords() + ", got 'speed'");
  for (const auto& entry : Up::kBonusKinds) {
    const std::string name(entry.name);
    const auto p = Parse({"--bot", "--bot-bonus", name});
    ASSERT_TRUE(p.ok()) << name << ": " << p.error;
    EXPECT_EQ(p.options.botBonus, entry.kind) << name;
    EXPECT_NE(help.find(name), std::string::npos) << name;
    EXPECT_NE(refused.error.find(name), std::string::npos) << name;
    words.push_back(name);
  }
  EXPECT_EQ(app::BotBonusPolicies(), words);
  // Accepted without --bot, unlike --bot-bonus, which is refused alone.
  const auto list = Parse({"--list-bonus-policies"});
  ASSERT_TRUE(list.ok()) << list.error;
  EXPECT_TRUE(list.options.listBonusPolicies);
}

TEST(CommandLineTest, BotTapPolicies) {
  EXPECT_EQ(Parse({"--bot"}).options.botTap, "person");
  for (const char* name : {"none", "person", "eager"}) {
    const auto p = Parse({"--bot", "--bot-tap", name});
    ASSERT_TRUE(p.ok()) << name << ": " << p.error;
    EXPECT_EQ(p.options.botTap, name);
  }
}

TEST(CommandLineTest, HelpListsEveryOption) {
  EXPECT_TRUE(Parse({"--help"}).options.help);
  const std::string help = app::HelpText();
  // This list is kept by hand: a new option is covered only once it is added here.
  for (const char* option : {"--headless", "--frames", "--script", "--bot", "--bot-bonus", "--list-bonus-policies", "--bot-tap", "--seed", "--save",
                             "--assets", "--screenshot", "--example", "--verbose", "--version", "--help"})
    EXPECT_NE(help.find(option), std::string::npos) << option;
  // The data folder is more than its configuration.
  for (const char* folder : {"config/", "content/", "layout/", "audio/"})
    EXPECT_NE(help.find(folder), std::string::npos) << folder;
}

TEST(CommandLineTest, WithoutAssetsTheDataBesideTheProgramIsPlayed) {
  // Beside the program first, then where an install puts it; the test program sits in the
  // build's bin/, whose assets/ is the sources'.
  const std::filesystem::path bin("/opt/game/bin");
  // Neither folder is made here, so the candidates must come from the path alone. The second
  // climbs one level: /opt/game/bin gives /opt/game/share/roadmerge/assets.
  EXPECT_EQ(app::AssetsCandidates(bin),
            (std::vector<std::filesystem::path>{bin / "assets", "/opt/game/share/roadmerge/assets"}));
  apptest::TempDir dir;
  const std::string save = (dir / "prefs.sqlite3").string();
  const auto p = Parse({"--save", save});
  ASSERT_TRUE(p.ok()) << p.error;
  EXPECT_EQ(p.options.assetsDir, app::ProgramDir() / "assets");
  // Compares what the two paths lead to, not their spelling, so a link to the sources' folder
  // passes.
  EXPECT_TRUE(std::filesystem::equivalent(p.options.assetsDir, apptest::GameAssets()));
}

TEST(CommandLineTest, BadInputIsOneClearMessage) {
  apptest::TempDir dir;
  // A plain file, used below as if it were the parent folder of a save.
  apptest::WriteFile(dir / "file", "x");
  const std::string save = (dir / "prefs.sqlite3").string();
  // expected is a piece of the message, found anywhere in it, so a row may leave out the parts
  // that vary.
  struct Case {
    std::vector<std::string> args;
    std::string expected;
  };
  // Repeats are counted by option, not by spelling: -h followed by --help is --help given twice.
  // The twenty nines do not fit in 64 bits and must be refused like any other bad number, not
  // wrapped or clipped.
  const std::vector<Case> cases = {
      {{"--fast"}, "unknown option '--fast'"},
      {{"level1"}, "unknown option 'level1'"},
      {{"--headless"}, "--headless needs --frames N"},
      {{"--headless", "--frames"}, "--frames needs a value"},
      {{"--headless", "--frames", "0"}, "--frames needs a positive whole number, got '0'"},
      {{"--headless", "--frames", "-5"}, "--frames needs a positive whole number, got '-5'"},
      {{"--headless", "--frames", "1.5"}, "--frames needs a positive whole number, got '1.5'"},
      {{"--headless", "--frames", "ten"}, "--frames needs a positive whole number, got 'ten'"},
      {{"--headless", "--frames", "99999999999999999999"}, "--frames needs a positive whole number"},
      {{"--seed", "-1"}, "--seed needs a whole number"},
      {{"--script", (dir / "missing.txt").string()}, "script file"},
      {{"--assets", (dir / "nowhere").string()}, "assets folder"},
      {{"--save", (dir / "file" / "prefs.sqlite3").string()}, "is not a folder"},
      {{"--save", dir.Path().string()}, "is a directory"},
      {{"--save", (dir / "missing" / "dir" / "x.sqlite3").string()}, "the folder '" + (dir / "missing" / "dir").string() + "' does not exist"},
      {{"--save", (dir / "x.sqlite3/").string()}, "names a folder"},
      {{"--version", "--version"}, "--version is given twice"},
      {{"--example", "--bot"}, "cannot be combined with --example"},
      {{"--headless", "--frames", "5", "--screenshot", (dir / "s.png").string()}, "needs the window"},
      {{"--save", save, "--save", (dir / "other.sqlite3").string()}, "--save is given twice"},
      {{"--headless", "--frames", "5", "--frames", "6"}, "--frames is given twice"},
      {{"--bot", "--bot"}, "--bot is given twice"},
      {{"-h", "--help"}, "--help is given twice"},
      {{"--script", dir.Path().string()}, "is a folder, not a script"},
      {{"--bot", "--bot-bonus"}, "--bot-bonus needs a value"},
      {{"--bot", "--bot-bonus", "cheap"}, "--bot-bonus needs value, " + Plugins::Code::User::Upgrades::BonusKindWords() + ", got 'cheap'"},
      {{"--bot", "--bot-bonus", "Income"}, "got 'Income'"},
      {{"--bot-bonus", "income"}, "it needs --bot"},
      {{"--bot", "--bot-tap"}, "--bot-tap needs a value"},
      {{"--bot-tap", "none"}, "--bot-tap sets how the autoplayer taps; it needs --bot"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = c.args;
    // Gives rows without a save one in the temporary folder, keeping the default place out of the
    // test. Being added last, it also follows a row that ends in an option lacking its value:
    // "--headless --frames" becomes "--headless --frames --save PATH", and --save must not be
    // taken as the frame count. A single dash is different: -5 is read as the value and then
    // refused.
    if (std::find(args.begin(), args.end(), "--save") == args.end()) args.insert(args.end(), {"--save", save});
    // Repeats the work of Parse, which takes an initializer_list and so cannot be given a vector
    // filled at run time.
    std::vector<std::string> owned{"roadmerge"};
    owned.insert(owned.end(), args.begin(), args.end());
    std::vector<const char*> argv;
    for (const auto& a : owned) argv.push_back(a.c_str());
    const auto p = app::ParseCommandLine(static_cast<int>(argv.size()), argv.data());
    EXPECT_FALSE(p.ok()) << c.expected;
    EXPECT_NE(p.error.find(c.expected), std::string::npos) << "got: " << p.error;
    EXPECT_EQ(p.error.find('\n'), std::string::npos) << p.error;
  }
  // A refused command line creates neither the save nor the folders leading to it.
  EXPECT_FALSE(std::filesystem::exists(save));
  EXPECT_FALSE(std::filesystem::exists(dir / "missing"));
  EXPECT_FALSE(std::filesystem::exists(dir / "x.sqlite3"));
}

TEST(CommandLineTest, WindowSettingsAreCheckedNotIgnored) {
  // A null pointer means the setting is absent, which is good; an empty string means it is present
  // but blank, which is refused for both settings.
  struct Case {
    const char* size;
    const char* gl;
    const char* expected;  // "" when good
  };
  // The size needs a lowercase x, no spaces or unit, and positive numbers below some upper limit;
  // wide and tall are both fine. The GL words are matched with their case, so "ES" fails where
  // "es" passes.
  const Case cases[] = {
      {nullptr, nullptr, ""},
      {"960x540", "es", ""},
      {"540x960", "gl", ""},
      {"960X540", nullptr, "ROADMERGE_WINDOW_SIZE='960X540' is not WIDTHxHEIGHT"},
      {"960x540px", nullptr, "is not WIDTHxHEIGHT"},
      {"960 x 540", nullptr, "is not WIDTHxHEIGHT"},
      {"0x540", nullptr, "is not WIDTHxHEIGHT"},
      {"-960x540", nullptr, "is not WIDTHxHEIGHT"},
      {"99999x540", nullptr, "is not WIDTHxHEIGHT"},
      {"", nullptr, "is not WIDTHxHEIGHT"},
      {nullptr, "ES", "ROADMERGE_GL='ES' is neither es"},
      {nullptr, "gles", "is neither es"},
      {nullptr, "", "is neither es"},
  };
  for (const Case& c : cases) {
    const std::string why = app::CheckWindowSettings(c.size, c.gl);
    // Good rows need their own comparison: searching for "" succeeds in any text, so the other
    // branch would accept every message.
    if (*c.expected == 0) EXPECT_EQ(why, "") << (c.size ? c.size : "-") << " " << (c.gl ? c.gl : "-");
    else EXPECT_NE(why.find(c.expected), std::string::npos) << why;
  }
}

TEST(CommandLineTest, SavePathChecks) {
  apptest::TempDir dir;
  apptest::WriteFile(dir / "prefs.sqlite3", "");
  // The two links show that the check looks at the target: one leading to a device is refused, one
  // leading to a regular file is accepted.
  std::filesystem::create_symlink("/dev/null", dir / "device.sqlite3");
  std::filesystem::create_symlink(dir / "prefs.sqlite3", dir / "link.sqlite3");
  using app::SaveFolders;
  struct Case {
    std::filesystem::path path;
    SaveFolders folders;
    const char* expected;  // "" when the path is good
  };
  // The longest name allowed. The table takes it as it is and refuses it with one more letter, at
  // 248 bytes.
  const std::string longest(247, 'n');
  // Create forgives only folders that do not exist yet. A file standing where a folder should be,
  // or a trailing slash, is refused in both modes.
  const std::vector<Case> cases = {
      {dir / "prefs.sqlite3", SaveFolders::MustExist, ""},
      {dir / "fresh.sqlite3", SaveFolders::MustExist, ""},
      {dir / "link.sqlite3", SaveFolders::MustExist, ""},
      {dir / longest, SaveFolders::MustExist, ""},
      // Only the game's own default place grows its folders.
      {dir / "new" / "deeper" / "prefs.sqlite3", SaveFolders::Create, ""},
      {dir / "new" / "deeper" / "prefs.sqlite3", SaveFolders::MustExist, "does not exist"},
      {"", SaveFolders::MustExist, "empty"},
      {dir / "prefs.sqlite3" / "x", SaveFolders::MustExist, "is not a folder"},
      {dir / "prefs.sqlite3" / "x", SaveFolders::Create, "is not a folder"},
      {(dir / "x.sqlite3").string() + "/", SaveFolders::MustExist, "names a folder"},
      {(dir / "x.sqlite3").string() + "/", SaveFolders::Create, "names a folder"},
      {dir / "device.sqlite3", SaveFolders::MustExist, "is not a regular file"},
      {dir / (longest + "x"), SaveFolders::MustExist, "the file name is 248 bytes, at most 247"},
  };
  for (const Case& c : cases) {
    const std::string why = app::CheckSavePathWritable(c.path, c.folders);
    if (*c.expected == 0) EXPECT_EQ(why, "") << c.path;
    else EXPECT_NE(why.find(c.expected), std::string::npos) << c.path << " said: " << why;
  }
  // Nothing was made on the way, not even for the paths that are good.
  EXPECT_FALSE(std::filesystem::exists(dir / "new"));
  EXPECT_FALSE(std::filesystem::exists(dir / "x.sqlite3"));
  // SQLite names its rollback journal after the database with "-journal" added, so opening the
  // device link as a database could leave this file in /dev.
  EXPECT_FALSE(std::filesystem::exists("/dev/null-journal"));
}

}  // namespace
