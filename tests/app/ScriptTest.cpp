/*
 * Feeds short script texts to ParseScript and checks the actions or the error that come back, with
 * two last tests going through LoadScript and the file system. A result holds either a list of
 * actions, each with its kind, arguments, source line and repeat count, or an error text; the
 * malformed cases expect the list to be empty. The checks on positions in that list depend on the
 * exact order and line breaks of the script literals, so editing a script means recounting indexes
 * and lines.
 */
#include "app/Script.h"

#include "game/upgrades/BonusKinds.h"

#include <gtest/gtest.h>

namespace {

using app::ParseScript;
using Kind = app::ScriptAction::Kind;

// Walks one script through the action words and picks actions out by index. No two neighbouring
// lines are the same, so nothing folds and each action line keeps its own index.
TEST(ScriptTest, ParsesEveryActionWithItsArguments) {
  const auto s = ParseScript(
      "# a whole session\n"
      "wait 30\n"
      "tap\n"
      "click buy\n"
      "\n"
      "bonus detail\n"
      "bonus income   # the money one\n"
      "bonus firerate\n"
      "box\n"
      "box-entry 2\n"
      "box-close\n"
      "drag 0,1 2,-1\n"
      "drag 3,2 weapon\n"
      "drag 0,0 car\n"
      "drag 1,0 box\n"
      "drag 1,1 off\n"
      "key R\n"
      "rebuild\n"
      "quit\n");
  ASSERT_TRUE(s.ok()) << s.error;
  // The script has 19 lines; the leading comment and the blank line give no action, which leaves
  // 17. The assert stops the test here, before the indexing below could run past the end.
  ASSERT_EQ(s.actions.size(), 17u);
  EXPECT_EQ(s.actions[0].kind, Kind::Wait);
  EXPECT_EQ(s.actions[0].count, 30);
  EXPECT_EQ(s.actions[0].line, 2);
  EXPECT_EQ(s.actions[2].kind, Kind::ClickBuy);
  EXPECT_EQ(s.actions[3].bonus, scenes::BonusKind::Detail);
  EXPECT_EQ(s.actions[3].line, 6);
  // This line carries a trailing comment, so the text from the # on must not reach the bonus word.
  EXPECT_EQ(s.actions[4].bonus, scenes::BonusKind::Income);
  EXPECT_EQ(s.actions[5].bonus, scenes::BonusKind::FireRate);
  EXPECT_EQ(s.actions[7].kind, Kind::BoxEntry);
  EXPECT_EQ(s.actions[7].count, 2);
  EXPECT_EQ(s.actions[9].kind, Kind::Drag);
  EXPECT_EQ(s.actions[9].from, engine::Vec2i(0, 1));
  EXPECT_EQ(s.actions[9].target.kind, scenes::DragTarget::Kind::Cell);
  EXPECT_EQ(s.actions[9].target.cell, engine::Vec2i(2, -1));
  EXPECT_EQ(s.actions[10].target.kind, scenes::DragTarget::Kind::Weapon);
  EXPECT_EQ(s.actions[11].target.kind, scenes::DragTarget::Kind::Car);
  EXPECT_EQ(s.actions[12].target.kind, scenes::DragTarget::Kind::Box);
  EXPECT_EQ(s.actions[13].target.kind, scenes::DragTarget::Kind::Off);
  EXPECT_EQ(s.actions[14].key, engine::Key::R);
  EXPECT_EQ(s.actions[15].kind, Kind::Rebuild);
  EXPECT_EQ(s.actions[16].kind, Kind::Quit);
}

// The bonus words come from the game's one table of kinds: every kind parses, and a wrong word
// is told the words there are.
TEST(ScriptTest, BonusWordsAreTheKindsOfTheTable) {
  for (const auto& entry : Plugins::Code::User::Upgrades::kBonusKinds) {
    const auto s = ParseScript("bonus " + std::string(entry.name) + "\n");
    ASSERT_TRUE(s.ok()) << s.error;
    EXPECT_EQ(s.actions[0].bonus, entry.kind);
  }
  const auto bad = ParseScript("bonus gold\n");
  EXPECT_NE(bad.error.find(Plugins::Code::User::Upgrades::BonusKindWords()), std::string::npos) << bad.error;
  // An action without arguments refuses extra words.
  EXPECT_FALSE(ParseScript("rebuild now\n").ok());
}

TEST(ScriptTest, ClicksReachTheSettingsButtonAndItsSwitches) {
  const auto s = ParseScript("click settings\nclick music\nclick sound\n");
  ASSERT_TRUE(s.ok()) << s.error;
  ASSERT_EQ(s.actions.size(), 3u);
  // The three words share one action kind, unlike "click buy", so only the setting field tells
  // them apart.
  const scenes::SettingsButton expected[] = {scenes::SettingsButton::Open, scenes::SettingsButton::Music,
                                             scenes::SettingsButton::Sound};
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(s.actions[i].kind, Kind::ClickSettings) << i;
    EXPECT_EQ(s.actions[i].setting, expected[i]) << i;
  }
}

TEST(ScriptTest, EmptyAndCommentOnlyScriptsHaveNoActions) {
  // Covers an indented comment and lines holding just a tab or a carriage return; an empty script
  // counts as a success, not an error.
  for (const char* text : {"", "\n\n", "# nothing\n   # here\n", "\r\n\t\r\n"}) {
    const auto s = ParseScript(text);
    EXPECT_TRUE(s.ok()) << text;
    EXPECT_TRUE(s.actions.empty()) << text;
  }
}

// What editors write: Windows line ends, a UTF-8 byte-order mark at the start.
TEST(ScriptTest, EditorsLineEndsAndByteOrderMarkAreAccepted) {
  // A hex escape takes in all hex digits that follow it, so these literals work because "tap"
  // starts with a non-hex letter; an action beginning with a to f would need the literal split
  // after the mark.
  for (const char* text : {"tap\r\nwait 5\r\n", "\xEF\xBB\xBFtap\nwait 5\n", "\xEF\xBB\xBFtap\r\nwait 5\r\n"}) {
    const auto s = ParseScript(text);
    ASSERT_TRUE(s.ok()) << s.error;
    ASSERT_EQ(s.actions.size(), 2u);
    EXPECT_EQ(s.actions[0].kind, app::ScriptAction::Kind::Tap);
    // A carriage return left on the argument would spoil the number, so this also checks the
    // trimming.
    EXPECT_EQ(s.actions[1].count, 5);
  }
  // Only at the start: the same bytes inside a line are no action.
  EXPECT_FALSE(ParseScript("tap\n\xEF\xBB\xBFtap\n").ok());
}

// Each malformed line is reported with its own line number, and no action survives.
TEST(ScriptTest, MalformedLinesNameTheirLine) {
  struct Case {
    const char* text;
    const char* expected;
  };
  const Case cases[] = {
      {"tap\njump\n", "line 2: unknown action 'jump'"},
      {"wait\n", "line 1: expected 'wait N'"},
      {"wait -3\n", "line 1: '-3' is not a frame count"},
      {"wait 2.5\n", "line 1: '2.5' is not a frame count"},
      {"wait 99999999999\n", "line 1: '99999999999' is not a frame count"},
      {"tap now\n", "line 1: expected 'tap'"},
      {"click sell\n", "line 1: expected 'click buy|settings|music|sound'"},
      {"click music loud\n", "line 1: expected 'click buy|settings|music|sound'"},
      {"\n\nbonus money\n", "line 3: unknown bonus 'money'"},
      {"box-entry first\n", "line 1: 'first' is not an entry index"},
      {"drag 0,0\n", "line 1: expected 'drag X,Z TARGET'"},
      {"drag 0;0 weapon\n", "line 1: '0;0' is not a cell X,Z"},
      {"drag 0,0 roof\n", "line 1: unknown drag target 'roof'"},
      {"drag 0,0 1,x\n", "line 1: unknown drag target '1,x'"},
      {"key Z\n", "line 1: unknown key 'Z'"},
      {"quit now\n", "line 1: expected 'quit'"},
      {"Tap\n", "line 1: unknown action 'Tap'"},
  };
  for (const Case& c : cases) {
    const auto s = ParseScript(c.text);
    EXPECT_FALSE(s.ok()) << c.text;
    // Searching backwards from position 0 can match only at the start, which makes this a prefix
    // test; the message may go on, as with the list of bonus words.
    EXPECT_EQ(s.error.rfind(c.expected, 0), 0u) << c.text << " gave: " << s.error;
    // Holds for the first case too, where a valid "tap" comes before the bad line.
    EXPECT_TRUE(s.actions.empty());
  }
}

// A long script of the same line costs one action: a 100 MB file of taps is one tap repeated.
TEST(ScriptTest, IdenticalLinesInARowFoldIntoOneRepeatedAction) {
  const auto s = ParseScript("tap\ntap\n# a comment between\ntap\nwait 5\nwait 5\nwait 6\ndrag 0,0 1,0\ndrag 0,0 1,0\n"
                             "drag 0,0 0,1\nclick music\nclick sound\n");
  ASSERT_TRUE(s.ok()) << s.error;
  struct Expected {
    Kind kind;
    int64_t repeat;
    int line;
  } expected[] = {{Kind::Tap, 3, 1},  {Kind::Wait, 2, 5},  {Kind::Wait, 1, 7},          {Kind::Drag, 2, 8},
                  {Kind::Drag, 1, 10}, {Kind::ClickSettings, 1, 11}, {Kind::ClickSettings, 1, 12}};
  ASSERT_EQ(s.actions.size(), std::size(expected));
  for (size_t i = 0; i < std::size(expected); ++i) {
    EXPECT_EQ(s.actions[i].kind, expected[i].kind) << i;
    EXPECT_EQ(s.actions[i].repeat, expected[i].repeat) << i;
    EXPECT_EQ(s.actions[i].line, expected[i].line) << i;
  }
}

TEST(ScriptTest, AFolderIsNotAScript) {
  // The system's temporary folder serves as a path that exists but is a directory.
  const auto s = app::LoadScript(std::filesystem::temp_directory_path());
  EXPECT_FALSE(s.ok());
  EXPECT_NE(s.error.find("is a folder, not a script"), std::string::npos) << s.error;
}

TEST(ScriptTest, MissingFileIsAnError) {
  const auto s = app::LoadScript("/nonexistent/roadmerge/script.txt");
  EXPECT_FALSE(s.ok());
  EXPECT_NE(s.error.find("cannot read"), std::string::npos);
}

}  // namespace
