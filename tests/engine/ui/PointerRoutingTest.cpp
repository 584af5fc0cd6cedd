/*
 * Checks how pointer events find their element and become presses, clicks and drags. Calls on the
 * router only queue events; a frame routes them in order, and a press or release is tested against
 * the scene as earlier handlers left it. The pressed element is remembered until the release, and
 * a click goes to the handler found on the hit element or its parents when press and release lead
 * to the same one. Later siblings cover earlier ones, so the tests create their full-screen
 * backgrounds first.
 */
#include "UITestScene.h"

#include <gtest/gtest.h>

using namespace engine;
using namespace uitest;

namespace {

// A press handler that destroys its own node, as a panel that closes on touch would.
class DestroyOnPress : public Component, public IPointerDownHandler {
 public:
  // Destroys the pressed node from inside the router's own call, while the press is still open and
  // its release is yet to come.
  void OnPointerDown(const PointerEvent&) override { GetScene().Destroy(Node()); }
};

}  // namespace

TEST(PointerRoutingTest, HitTestingFindsTheTopmostActiveRaycastTarget) {
  UIScene ui;
  // Created before the main canvas but sorted above it.
  Canvas& overlay = ui.AddCanvas("OverlayCanvas", 1);
  ui.Element("overlay", {500.f, 50.f}, {80.f, 80.f}, &overlay.Node());
  ui.scene.Root().Child(0).SetSiblingIndex(1);  // the main canvas now comes second in the scene

  // Covers the whole 540x960 area and comes first among its siblings, so it is the answer wherever
  // nothing above it takes the point.
  ui.Element("back", {270.f, 480.f}, {540.f, 960.f});
  SceneNode& panel = ui.Element("panel", {200.f, 200.f}, {200.f, 200.f});
  // The position counts from the parent, so the child spans 150 to 250 on both axes and the panel
  // 100 to 300. At (120, 200) the panel is hit beside its child.
  ui.Element("panelChild", {0.f, 0.f}, {100.f, 100.f}, &panel);
  ui.Element("later", {300.f, 200.f}, {200.f, 200.f});
  ui.Element("decor", {200.f, 400.f}, {100.f, 100.f}, nullptr, /*target=*/false);
  ui.Element("hidden", {200.f, 600.f}, {100.f, 100.f}).SetActive(false);
  SceneNode& hiddenParent = ui.Element("hiddenParent", {400.f, 600.f}, {100.f, 100.f}, nullptr, false);
  ui.Element("childOfHidden", {0.f, 0.f}, {100.f, 100.f}, &hiddenParent);
  hiddenParent.SetActive(false);
  ui.Element("disabledRect", {200.f, 800.f}, {100.f, 100.f}).GetComponent<UIRect>()->SetEnabled(false);
  // Same sort order as the main canvas, later in the scene: on top of it.
  Canvas& tie = ui.AddCanvas("TieCanvas", 0);
  ui.Element("tie", {25.f, 935.f}, {50.f, 50.f}, &tie.Node());
  Canvas& off = ui.AddCanvas("DisabledCanvas", 5);
  ui.Element("offElement", {270.f, 480.f}, {540.f, 960.f}, &off.Node());
  // This canvas and the world canvas below have the highest sort orders and elements as large as
  // back. If either took input, it would hide back in the cases that expect it.
  off.SetEnabled(false);
  Canvas& world = ui.AddCanvas("WorldCanvas", 9);
  world.mode = Canvas::Mode::World;
  ui.Element("worldBar", {270.f, 480.f}, {540.f, 960.f}, &world.Node());
  ui.Start();

  const struct {
    Vec2 point;
    const char* expected;
  } cases[] = {
      {{500.f, 50.f}, "overlay"},       // higher sort order wins although earlier in the scene
      {{25.f, 935.f}, "tie"},           // equal sort order: the later canvas
      {{120.f, 200.f}, "panel"},        // the parent where its child does not reach
      {{180.f, 200.f}, "panelChild"},   // a child over its parent
      {{260.f, 200.f}, "later"},        // a later sibling over an earlier sibling's child
      {{200.f, 400.f}, "back"},         // not a raycast target: passes through
      {{200.f, 600.f}, "back"},         // inactive element
      {{400.f, 600.f}, "back"},         // active child of an inactive parent
      {{200.f, 800.f}, "back"},         // disabled rect
      {{530.f, 950.f}, "back"},         // disabled and world canvases take no input
      {{-5.f, 480.f}, "<none>"},        // outside every rect
  };
  // The point is printed on failure because several cases share the expected name "back".
  for (const auto& c : cases) EXPECT_EQ(ui.HitName(c.point), c.expected) << c.point.x << "," << c.point.y;
}

TEST(PointerRoutingTest, ClickNeedsPressAndReleaseOverTheSameElement) {
  UIScene ui;
  UIButton& a = ui.Button("a", {100.f, 100.f}, {100.f, 100.f});
  UIButton& b = ui.Button("b", {300.f, 100.f}, {100.f, 100.f});
  // A label that is a raycast target inside a: the same click handler as a's background.
  ui.Element("aLabel", {0.f, 20.f}, {60.f, 30.f}, &a.Node());
  int aClicks = 0, bClicks = 0;
  a.OnClick.Add([&] { ++aClicks; });
  b.OnClick.Add([&] { ++bClicks; });
  ui.Start();
  auto& r = ui.Router();

  r.PointerDown({100.f, 100.f});
  // A click needs both ends on one element, so neither button may count this. The sum below checks
  // the two counters together.
  r.PointerUp({300.f, 100.f});
  ui.Frame();
  EXPECT_EQ(aClicks + bClicks, 0) << "pressed on a, released on b";

  r.PointerDown({300.f, 100.f});
  ui.Frame();
  EXPECT_EQ(bClicks, 0) << "a press alone is no click";
  r.PointerUp({300.f, 100.f});
  ui.Frame();
  EXPECT_EQ(bClicks, 1);

  r.PointerDown({100.f, 100.f});
  // Leaving the button does not cancel the press; what lies under the release decides. Moves do
  // not turn a press on a UIButton into a drag that loses the click, unlike the Recorder elements
  // in a later test.
  r.PointerMove({300.f, 100.f});
  r.PointerMove({110.f, 90.f});
  r.PointerUp({110.f, 90.f});
  ui.Frame();
  EXPECT_EQ(aClicks, 1) << "left and came back before releasing";

  // The label spans 105 to 135 in y and has no click handler of its own. The press reaches a
  // through the label's parent and the release hits a directly, so both ends lead to the same
  // handler.
  r.PointerDown({100.f, 120.f});  // on the label
  r.PointerUp({70.f, 70.f});      // on a's background
  ui.Frame();
  EXPECT_EQ(aClicks, 2);

  // Tries both incomplete halves: a release on a after a press on nothing, then a press on a that
  // is released over nothing. The counts must stay as they were.
  r.PointerDown({500.f, 500.f});  // on nothing
  r.PointerUp({100.f, 100.f});
  r.PointerDown({100.f, 100.f});
  r.PointerUp({500.f, 500.f});
  ui.Frame();
  EXPECT_EQ(aClicks, 2);
  EXPECT_EQ(bClicks, 1);
}

TEST(PointerRoutingTest, ButtonsInFrontOfTheCatchAllTakeTheirClicks) {
  UIScene ui;
  // Created first, so it lies behind the other elements and counts the clicks that get past them.
  auto& catcher = ui.Element("catcher", {270.f, 480.f}, {540.f, 960.f}).AddComponent<ClickCounter>();
  UIButton& live = ui.Button("live", {100.f, 100.f}, {100.f, 100.f});
  UIButton& locked = ui.Button("locked", {300.f, 100.f}, {100.f, 100.f});
  UIButton& hidden = ui.Button("hidden", {100.f, 300.f}, {100.f, 100.f});
  ui.Element("blocker", {300.f, 300.f}, {100.f, 100.f});  // a plain image that blocks input
  int liveClicks = 0, lockedClicks = 0, hiddenClicks = 0;
  live.OnClick.Add([&] { ++liveClicks; });
  locked.OnClick.Add([&] { ++lockedClicks; });
  hidden.OnClick.Add([&] { ++hiddenClicks; });
  // A button that is not interactable still takes the hit and merely raises no click, while an
  // inactive one drops out of hit testing. The taps below rest on this difference.
  locked.SetInteractable(false);
  hidden.Node().SetActive(false);
  ui.Start();

  ui.Tap({100.f, 100.f});
  EXPECT_EQ(liveClicks, 1);
  EXPECT_EQ(catcher.clicks, 0);

  ui.Tap({300.f, 100.f});
  EXPECT_EQ(lockedClicks, 0) << "a non-interactable button raises nothing";
  EXPECT_EQ(catcher.clicks, 0) << "...and what lies behind it does not get the click";

  // blocker and catcher are siblings. The search for a click handler climbs through the parents of
  // the hit element and does not go on to what lies behind it.
  ui.Tap({300.f, 300.f});
  EXPECT_EQ(catcher.clicks, 0) << "an element without a click handler swallows the click";

  ui.Tap({100.f, 300.f});
  EXPECT_EQ(hiddenClicks, 0);
  EXPECT_EQ(catcher.clicks, 1) << "an inactive button lets the click through";
  EXPECT_EQ(catcher.last.position, Vec2(100.f, 300.f));

  ui.Tap({500.f, 900.f});
  EXPECT_EQ(catcher.clicks, 2);

  // The switch takes effect at run time, and the tap made while the button was locked is not
  // delivered late: the count ends at 1.
  locked.SetInteractable(true);
  ui.Tap({300.f, 100.f});
  EXPECT_EQ(lockedClicks, 1);
}

TEST(PointerRoutingTest, ButtonShowsPressedAndDisabledStatesOnItsImage) {
  UIScene ui;
  UIButton& button = ui.Button("button", {100.f, 100.f}, {100.f, 100.f});
  UIImage& image = *button.Node().GetComponent<UIImage>();
  // The button writes its state to tint and must leave color alone, so a recognisable color is set
  // here and compared after the press.
  image.color = Color(0.2f, 0.4f, 0.6f, 1.f);
  int clicks = 0;
  button.OnClick.Add([&] { ++clicks; });
  ui.Start();
  auto& r = ui.Router();
  EXPECT_EQ(image.tint, button.normalColor);

  r.PointerDown({100.f, 100.f});
  ui.Frame();
  EXPECT_TRUE(button.IsPressed());
  EXPECT_EQ(image.tint, button.pressedColor);
  EXPECT_EQ(image.color, Color(0.2f, 0.4f, 0.6f, 1.f)) << "the authored colour is kept";
  r.PointerUp({400.f, 400.f});  // released elsewhere: no click, but no longer pressed
  ui.Frame();
  EXPECT_FALSE(button.IsPressed());
  EXPECT_EQ(image.tint, button.normalColor);
  EXPECT_EQ(clicks, 0);

  r.PointerDown({100.f, 100.f});
  ui.Frame();
  // The press is still open here. Disabling must end it at once, as the checks run before the next
  // frame, and the release that follows must not click.
  button.SetInteractable(false);
  EXPECT_FALSE(button.IsPressed());
  EXPECT_EQ(image.tint, button.disabledColor);
  r.PointerUp({100.f, 100.f});
  ui.Frame();
  EXPECT_EQ(clicks, 0);

  button.SetInteractable(true);
  r.PointerDown({100.f, 100.f});
  ui.Frame();
  // Deactivation also has to drop the press within the call. If it were kept, the button could
  // come back with the pressed tint although the release went elsewhere.
  button.Node().SetActive(false);
  EXPECT_FALSE(button.IsPressed()) << "hidden while pressed";
  r.PointerUp({100.f, 100.f});
  ui.Frame();
  button.Node().SetActive(true);
  EXPECT_EQ(clicks, 0);
  EXPECT_EQ(image.tint, button.normalColor);
}

TEST(PointerRoutingTest, ButtonDrivesAnotherTargetImageAndLeavesTheOldOneClean) {
  UIScene ui;
  UIButton& button = ui.Button("button", {100.f, 100.f}, {100.f, 100.f});
  UIImage& own = *button.Node().GetComponent<UIImage>();
  UIImage& icon = ui.Element("icon", {0.f, 0.f}, {40.f, 40.f}, &button.Node(), false).AddComponent<UIImage>();
  ui.Start();
  // Until SetTargetImage is called, the button tints the image on its own node.
  button.SetInteractable(false);
  EXPECT_EQ(own.tint, button.disabledColor);
  // The switch must reset the old image to white and give the new one the current state straight
  // away. Otherwise own would keep the disabled tint with nothing left to clear it.
  button.SetTargetImage(&icon);
  EXPECT_EQ(own.tint, Color(1.f, 1.f, 1.f, 1.f));
  EXPECT_EQ(icon.tint, button.disabledColor);
  EXPECT_EQ(button.TargetImage(), &icon);
  ui.scene.Destroy(icon.Node());
  // The icon is gone after this frame, so the button must report null instead of an address that
  // is no longer valid.
  ui.Frame();
  EXPECT_EQ(button.TargetImage(), nullptr);
  button.SetInteractable(true);  // no image left to tint: nothing to touch
}

TEST(PointerRoutingTest, EventsOfOneFrameAreRoutedInOrderWithTheirOwnPositions) {
  UIScene ui;
  EventLog log;
  ui.Element("a", {100.f, 100.f}, {100.f, 100.f}).AddComponent<Recorder>(log, "a");
  ui.Element("b", {300.f, 100.f}, {100.f, 100.f}).AddComponent<Recorder>(log, "b");
  ui.Start();
  auto& r = ui.Router();
  // No move lies between this press and its release, so the pair is a click, reported at the
  // release point (91, 101).
  r.PointerDown({90.f, 100.f});
  r.PointerUp({91.f, 101.f});
  r.PointerDown({300.f, 100.f});
  // The first move gives both a begin and a drag at (330, 100), the second another drag, and the
  // release an end. There is no b:click, although the pointer stays inside b, which spans 250 to
  // 350 in x.
  r.PointerMove({330.f, 100.f});
  r.PointerMove({340.f, 110.f});
  r.PointerUp({340.f, 110.f});
  r.PointerDown({110.f, 100.f});
  r.PointerUp({110.f, 100.f});
  EXPECT_TRUE(log.entries.empty()) << "nothing is routed before the input stage";
  // Eight calls leave eight entries: the two moves are kept apart, so each can be reported with
  // its own position.
  EXPECT_EQ(r.PendingCount(), 8u);
  ui.Frame();
  EXPECT_EQ(r.PendingCount(), 0u);
  EXPECT_EQ(log.entries, (std::vector<std::string>{"a:click", "b:begin", "b:drag", "b:drag", "b:end", "a:click"}));
  EXPECT_EQ(log.positions, (std::vector<Vec2>{{91.f, 101.f},
                                               {330.f, 100.f},
                                               {330.f, 100.f},
                                               {340.f, 110.f},
                                               {340.f, 110.f},
                                               {110.f, 100.f}}));
}

TEST(PointerRoutingTest, HandlersMayDestroyWhatTheNextEventsWouldHaveHit) {
  UIScene ui;
  auto& catcher = ui.Element("catcher", {270.f, 480.f}, {540.f, 960.f}).AddComponent<ClickCounter>();
  UIButton& closer = ui.Button("closer", {100.f, 100.f}, {100.f, 100.f});
  UIButton& other = ui.Button("other", {300.f, 100.f}, {100.f, 100.f});
  ui.Element("trap", {100.f, 300.f}, {100.f, 100.f}).AddComponent<DestroyOnPress>();
  int closerClicks = 0, otherClicks = 0;
  // Changes the scene while later events of the same frame are still waiting, so those events have
  // to be hit-tested when their turn comes, not when they were queued.
  closer.OnClick.Add([&] {
    ++closerClicks;
    ui.scene.Destroy(closer.Node());
    other.Node().SetActive(false);
  });
  other.OnClick.Add([&] { ++otherClicks; });
  ui.Start();
  // The reference closer dangles once the frame has freed the node. The handle turns false
  // instead, so it can still be tested afterwards.
  Handle<SceneNode> closerNode = closer.Node();
  auto& r = ui.Router();
  // Both taps and a press on the trap in one frame: the destroyed and the hidden button are
  // gone for the taps that follow.
  r.PointerDown({100.f, 100.f});
  r.PointerUp({100.f, 100.f});
  r.PointerDown({100.f, 100.f});
  r.PointerUp({100.f, 100.f});
  r.PointerDown({300.f, 100.f});
  r.PointerUp({300.f, 100.f});
  // The press destroys trap, so the release finds catcher below it. As catcher was not the pressed
  // element, it gets no click.
  r.PointerDown({100.f, 300.f});
  r.PointerMove({150.f, 350.f});
  r.PointerUp({100.f, 300.f});
  ui.Frame();
  EXPECT_EQ(closerClicks, 1);
  EXPECT_EQ(otherClicks, 0);
  // The second tap at (100, 100) and the tap at (300, 100) fall through to catcher, which makes 2;
  // the sequence on trap adds nothing.
  EXPECT_EQ(catcher.clicks, 2);
  EXPECT_FALSE(closerNode);
  EXPECT_EQ(ui.HitName({100.f, 300.f}), "catcher");
}

TEST(PointerRoutingTest, ASecondPressWithoutReleaseEndsTheFirstWithoutAClick) {
  UIScene ui;
  UIButton& button = ui.Button("button", {100.f, 100.f}, {100.f, 100.f});
  int clicks = 0;
  button.OnClick.Add([&] { ++clicks; });
  ui.Start();
  auto& r = ui.Router();
  r.PointerDown({100.f, 100.f});
  // This press replaces the first, so the next release belongs to a press on nothing. Had the
  // first press survived, that release over the button would count as a click.
  r.PointerDown({400.f, 400.f});  // the release of the first press was lost
  r.PointerUp({100.f, 100.f});
  r.PointerUp({100.f, 100.f});    // a release without a press
  ui.Frame();
  EXPECT_EQ(clicks, 0);
  EXPECT_FALSE(button.IsPressed());
}
