/*
 * Checks which characters a TextInputField accepts, when it holds the focus and when it raises
 * OnEndEdit. Text comes in directly through Type and Backspace, or is queued in the router and
 * handed to the focused field during a frame. A click gives the focus; Return or a click elsewhere
 * ends the edit and raises the event with the text, while hiding or destroying the field drops the
 * focus without it. Strings are UTF-8, and limits and deletion count whole characters.
 */
#include "UITestScene.h"

#include "engine/ui/TextInputField.h"
#include "engine/ui/TextLabel.h"

#include <gtest/gtest.h>

using namespace engine;
using namespace uitest;

namespace {

// Label and field share one node: the field shows its text in that label, and the tests read it
// back from there.
TextInputField& Field(UIScene& ui, const std::string& name, Vec2 pos) {
  SceneNode& n = ui.Element(name, pos, {200.f, 60.f});
  n.AddComponent<TextLabel>();
  return n.AddComponent<TextInputField>();
}

}  // namespace

TEST(TextInputFieldTest, ContentTypesFilterWhatIsTyped) {
  using CT = TextInputField::ContentType;
  // The filter looks at the text already held, not just at one delivery: after "3.14" the point in
  // ".15" is dropped, which gives "3.1415". A minus counts towards the limit, so "-" and "1234"
  // with a limit of 3 give "-12".
  const struct {
    CT type;
    int limit;
    std::vector<std::string> typed;  // separate deliveries, as key presses come
    std::string expected;
  } cases[] = {
      {CT::Integer, 32, {"12a3"}, "123"},
      {CT::Integer, 32, {"-", "12"}, "-12"},
      {CT::Integer, 32, {"1-2"}, "12"},         // '-' only in front
      {CT::Integer, 32, {"--5"}, "-5"},
      {CT::Integer, 32, {"1.5"}, "15"},
      {CT::Decimal, 32, {"3.14", ".15"}, "3.1415"},  // one point
      {CT::Decimal, 32, {"-.5"}, "-.5"},
      {CT::Decimal, 32, {"1,5e3"}, "153"},
      {CT::Decimal, 32, {"5-"}, "5"},
      {CT::Standard, 32, {"a\nb\tc\x7f"}, "abc"},  // one line, no control characters
      {CT::Standard, 32, {"h\xc3\xa9llo \xe2\x82\xac"}, "h\xc3\xa9llo \xe2\x82\xac"},
      {CT::Standard, 3, {"h\xc3\xa9llo"}, "h\xc3\xa9l"},  // the limit counts characters
      {CT::Integer, 3, {"-", "1234"}, "-12"},
      {CT::Standard, 0, {std::string(100, 'x')}, std::string(100, 'x')},  // 0: no limit
      {CT::Standard, 32, {"ab\xe2\x82"}, "ab"},  // a cut-off sequence is dropped
  };
  for (const auto& c : cases) {
    // A new scene for each case keeps text and focus from carrying over.
    UIScene ui;
    TextInputField& field = Field(ui, "field", {270.f, 480.f});
    field.contentType = c.type;
    field.characterLimit = c.limit;
    ui.Start();
    field.Focus();
    for (const auto& t : c.typed) field.Type(t);
    EXPECT_EQ(field.Text(), c.expected) << c.typed.front();
    EXPECT_EQ(field.Node().GetComponent<TextLabel>()->Text(), c.expected) << "the label shows the text";
  }
}

TEST(TextInputFieldTest, BackspaceRemovesWholeCharactersAndNothingWorksWithoutFocus) {
  UIScene ui;
  TextInputField& field = Field(ui, "field", {270.f, 480.f});
  ui.Start();
  // SetText works without the focus, unlike the Type and Backspace calls that follow.
  field.SetText("a\xc3\xa9");
  field.Type("x");
  field.Backspace();
  EXPECT_EQ(field.Text(), "a\xc3\xa9") << "not focused: no editing";
  field.Focus();
  // The last character is two bytes long and must go as a whole; removing one byte would leave
  // broken UTF-8.
  field.Backspace();
  EXPECT_EQ(field.Text(), "a");
  field.Backspace();
  // The text is already empty here, so this call must do nothing.
  field.Backspace();
  EXPECT_EQ(field.Text(), "");
  field.contentType = TextInputField::ContentType::Integer;
  field.Type("-7");
  EXPECT_EQ(field.Text(), "-7");
}

TEST(TextInputFieldTest, ClickFocusesTypingGoesThroughTheRouterAndReturnEndsTheEdit) {
  UIScene ui;
  TextInputField& field = Field(ui, "field", {270.f, 480.f});
  field.contentType = TextInputField::ContentType::Integer;
  std::vector<std::string> ended;
  field.OnEndEdit.Add([&](const std::string& t) { ended.push_back(t); });
  ui.Start();
  field.SetText("0");
  auto& r = ui.Router();

  r.TypeText("5");
  ui.Frame();
  EXPECT_EQ(field.Text(), "0") << "typing reaches only a focused field";

  // Press, release, typing and Return in one frame keep their order.
  r.PointerDown({270.f, 480.f});
  r.PointerUp({270.f, 480.f});
  // The click has given the focus by now: Backspace removes "0", "4x2" is filtered to "42", Submit
  // ends the edit, and "9" finds no focused field.
  r.Backspace();
  r.TypeText("4x2");
  r.Submit();
  r.TypeText("9");
  ui.Frame();
  EXPECT_EQ(field.Text(), "42");
  EXPECT_FALSE(field.IsFocused());
  EXPECT_EQ(r.FocusedField(), nullptr);
  EXPECT_EQ(ended, std::vector<std::string>{"42"});
  EXPECT_EQ(field.Node().GetComponent<TextLabel>()->Text(), "42");

  r.Submit();  // nothing focused
  ui.Frame();
  EXPECT_EQ(ended.size(), 1u);
}

TEST(TextInputFieldTest, ClickingElsewhereEndsTheEditBeforeThatElementHearsTheClick) {
  UIScene ui;
  TextInputField& health = Field(ui, "health", {270.f, 700.f});
  TextInputField& armor = Field(ui, "armor", {270.f, 500.f});
  UIButton& save = ui.Button("save", {270.f, 200.f}, {200.f, 80.f});
  std::vector<std::string> trace;
  health.OnEndEdit.Add([&](const std::string& t) { trace.push_back("health:" + t); });
  armor.OnEndEdit.Add([&](const std::string& t) { trace.push_back("armor:" + t); });
  // Reads both fields from inside the click handler, so the trace shows that the edit was finished
  // before the click was delivered.
  save.OnClick.Add([&] { trace.push_back("save sees " + health.Text() + "," + armor.Text()); });
  ui.Start();
  auto& r = ui.Router();

  ui.Tap({270.f, 700.f});
  EXPECT_EQ(r.FocusedField(), &health);
  ui.Tap({270.f, 700.f});  // a click on the focused field keeps the edit going
  EXPECT_TRUE(health.IsFocused());
  r.TypeText("7");
  ui.Tap({270.f, 500.f});  // another field takes the focus
  EXPECT_FALSE(health.IsFocused());
  EXPECT_EQ(r.FocusedField(), &armor);
  // Queued ahead of the tap's events, so the text still reaches armor before the tap takes its
  // focus away.
  r.TypeText("5");
  ui.Tap({270.f, 200.f});
  EXPECT_EQ(trace, (std::vector<std::string>{"health:7", "armor:5", "save sees 7,5"}));
  EXPECT_EQ(r.FocusedField(), nullptr);

  ui.Tap({270.f, 700.f});
  // Nothing was typed since the field was focused, yet the end of the edit is reported with the
  // unchanged text.
  ui.Tap({20.f, 20.f});  // on nothing at all
  EXPECT_EQ(trace.back(), "health:7");
  EXPECT_FALSE(health.IsFocused());
}

TEST(TextInputFieldTest, AFieldHiddenMidEditLosesTheFocusQuietly) {
  UIScene ui;
  TextInputField& field = Field(ui, "field", {270.f, 480.f});
  int ended = 0;
  field.OnEndEdit.Add([&](const std::string&) { ++ended; });
  ui.Start();
  ui.Tap({270.f, 480.f});
  ui.Router().TypeText("ab");
  ui.Frame();
  field.Node().SetActive(false);
  // Checked before another frame runs: deactivation itself must clear the focus, or the next text
  // would go into a hidden field.
  EXPECT_EQ(ui.Router().FocusedField(), nullptr);
  ui.Router().TypeText("c");
  ui.Frame();
  field.Node().SetActive(true);
  EXPECT_EQ(field.Text(), "ab");
  EXPECT_EQ(ended, 0);
  field.Focus();
  ui.scene.Destroy(field.Node());  // goes at the end of the next frame
  // Both events are routed in the frame that removes the node, and neither may end the edit. The
  // field reference is invalid afterwards, so only the counter is checked.
  ui.Router().TypeText("d");
  ui.Router().Submit();
  ui.Frame();
  EXPECT_EQ(ended, 0);
}
