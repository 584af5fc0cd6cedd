#include "app/CommandLine.h"
#include "tests/app/AppTestSupport.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

namespace {

app::ParsedCommandLine Parse(std::initializer_list<std::string> args) {
  std::vector<std::string> owned{"roadmerge"};
  owned.insert(owned.end(), args);
  std::vector<const char*> argv;
  for (const auto& a : owned) argv.push_back(a.c_str());
  return app::ParseCommandLine(static_cast<int>(argv.size()), argv.data());
}

TEST(CommandLineTest, HeadlessRunWithEveryOption) {
  apptest::TempDir dir;
  apptest::WriteFile(dir / "play.txt", "tap\n");
  const auto save = (dir / "sub" / "prefs.sqlite3").string();
  const auto p = Parse({"--headless", "--frames", "7200", "--bot", "--seed", "42", "--save", save, "--assets",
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

TEST(CommandLineTest, BotBonusPolicies) {
  EXPECT_EQ(Parse({"--bot"}).options.botBonus, app::BotBonus::Value);
  const std::vector<std::pair<std::string, app::BotBonus>> cases{{"value", app::BotBonus::Value},
                                                                  {"detail", app::BotBonus::Detail},
                                                                  {"income", app::BotBonus::Income},
                                                                  {"firerate", app::BotBonus::FireRate}};
  for (const auto& [name, policy] : cases) {
    const auto p = Parse({"--bot", "--bot-bonus", name});
    ASSERT_TRUE(p.ok()) << name << ": " << p.error;
    EXPECT_EQ(p.options.botBonus, policy) << name;
  }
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
  for (const char* option : {"--headless", "--frames", "--script", "--bot", "--bot-bonus", "--bot-tap", "--seed", "--save",
                             "--assets", "--screenshot", "--example", "--help"})
    EXPECT_NE(help.find(option), std::string::npos) << option;
}

TEST(CommandLineTest, BadInputIsOneClearMessage) {
  apptest::TempDir dir;
  apptest::WriteFile(dir / "file", "x");
  const std::string save = (dir / "prefs.sqlite3").string();
  struct Case {
    std::vector<std::string> args;
    const char* expected;
  };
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
      {{"--example", "--bot"}, "cannot be combined with --example"},
      {{"--headless", "--frames", "5", "--screenshot", (dir / "s.png").string()}, "needs the window"},
      {{"--save", save, "--save", (dir / "other.sqlite3").string()}, "--save is given twice"},
      {{"--headless", "--frames", "5", "--frames", "6"}, "--frames is given twice"},
      {{"--bot", "--bot"}, "--bot is given twice"},
      {{"-h", "--help"}, "--help is given twice"},
      {{"--script", dir.Path().string()}, "is a folder, not a script"},
      {{"--bot", "--bot-bonus"}, "--bot-bonus needs a value"},
      {{"--bot", "--bot-bonus", "cheap"}, "--bot-bonus needs value, detail, income or firerate, got 'cheap'"},
      {{"--bot", "--bot-bonus", "Income"}, "got 'Income'"},
      {{"--bot-bonus", "income"}, "it needs --bot"},
      {{"--bot", "--bot-tap"}, "--bot-tap needs a value"},
      {{"--bot-tap", "none"}, "--bot-tap sets how the autoplayer taps; it needs --bot"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = c.args;
    if (std::find(args.begin(), args.end(), "--save") == args.end()) args.insert(args.end(), {"--save", save});
    std::vector<std::string> owned{"roadmerge"};
    owned.insert(owned.end(), args.begin(), args.end());
    std::vector<const char*> argv;
    for (const auto& a : owned) argv.push_back(a.c_str());
    const auto p = app::ParseCommandLine(static_cast<int>(argv.size()), argv.data());
    EXPECT_FALSE(p.ok()) << c.expected;
    EXPECT_NE(p.error.find(c.expected), std::string::npos) << "got: " << p.error;
    EXPECT_EQ(p.error.find('\n'), std::string::npos) << p.error;
  }
  EXPECT_FALSE(std::filesystem::exists(save));
}

TEST(CommandLineTest, SavePathChecks) {
  apptest::TempDir dir;
  EXPECT_EQ(app::CheckSavePathWritable(dir / "new" / "deeper" / "prefs.sqlite3"), "");
  apptest::WriteFile(dir / "prefs.sqlite3", "");
  EXPECT_EQ(app::CheckSavePathWritable(dir / "prefs.sqlite3"), "");
  EXPECT_NE(app::CheckSavePathWritable(""), "");
  EXPECT_NE(app::CheckSavePathWritable(dir / "prefs.sqlite3" / "x"), "");
}

}  // namespace
