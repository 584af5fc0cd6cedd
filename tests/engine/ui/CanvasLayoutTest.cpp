/*
 * Checks how a screen canvas scales its 540x960 reference screen, how it places anchored UIRects,
 * and how both follow a change of screen size. The tests build a UIScene, fill in the layout
 * fields of a rect, call Start and compare GetScreenRect or HitName with pixel values derived from
 * the scale. After Start, layout is brought up to date by a hit test, a frame, activation or an
 * explicit ApplyAnchor, so the order of these calls matters. Positions are screen pixels with y
 * pointing up. A world canvas takes no part in the scaling or anchoring.
 */
#include "UITestScene.h"

#include "engine/di/ObjectTemplate.h"
#include "tests/support/ParamNames.h"

#include <gtest/gtest.h>

using namespace engine;
using namespace uitest;

namespace {

// Compares each axis with a tolerance of 1e-3, since scales such as 720 / 540 are not exact in
// float.
void ExpectNear(Vec2 actual, Vec2 expected, const char* what) {
  EXPECT_NEAR(actual.x, expected.x, 1e-3f) << what;
  EXPECT_NEAR(actual.y, expected.y, 1e-3f) << what;
}

// The element is made at {0, 0} because the anchor decides its place: anchor is a point given as a
// fraction of the screen, pivot is the point of the rect laid on it, and offset is a shift in
// reference pixels. The tests call this before Start, so the first layout already sees the fields.
UIRect& Anchored(UIScene& ui, const std::string& name, Vec2 anchor, Vec2 pivot, Vec2 offset, Vec2 size) {
  auto& rect = *ui.Element(name, {0.f, 0.f}, size).GetComponent<UIRect>();
  rect.anchored = true;
  rect.anchor = anchor;
  rect.pivot = pivot;
  rect.anchoredPosition = offset;
  return rect;
}

}  // namespace

// Portrait at two densities, a long phone, and landscape windows: the reference screen is
// fitted inside, and anchored elements keep their distance (in reference pixels) to their edge.
class CanvasLayoutTest : public ::testing::TestWithParam<Vec2> {};

TEST_P(CanvasLayoutTest, AnchoredElementsStickToTheirEdgesAtEveryScreenSize) {
  const Vec2 screen = GetParam();
  UIScene ui(screen);
  // Anchor and pivot are both the top-left corner, so the offset acts as a margin: at 1080x1920
  // the scale is 2, the corner lands at (20, 1900) and the size is 400x120.
  UIRect& money = Anchored(ui, "money", {0.f, 1.f}, {0.f, 1.f}, {10.f, -10.f}, {200.f, 60.f});
  UIRect& badge = Anchored(ui, "badge", {1.f, 1.f}, {1.f, 1.f}, {-10.f, -10.f}, {80.f, 40.f});
  UIRect& buy = Anchored(ui, "buy", {0.5f, 0.f}, {0.5f, 0.f}, {0.f, 40.f}, {300.f, 80.f});
  UIRect& tint = Anchored(ui, "tint", {0.f, 0.f}, {0.5f, 0.5f}, {0.f, 0.f}, {1.f, 1.f});
  tint.stretch = true;
  // tint is a later sibling of the elements hit-tested below and covers the screen, so it would
  // win those tests if it took input.
  tint.raycastTarget = false;
  // A band covering the same share of every screen, below a 70-pixel bar.
  UIRect& band = Anchored(ui, "band", {0.f, 0.f}, {0.5f, 0.5f}, {0.f, 0.f}, {1.f, 1.f});
  // Two anchors span a share of the screen and the offset then moves the top edge: at 540x960 the
  // band runs from (0, 384) to (270, 890).
  band.anchorBox = true;
  band.anchorMin = {0.f, 0.4f};
  band.anchorMax = {0.5f, 1.f};
  band.offsetMax = {0.f, -70.f};
  band.raycastTarget = false;
  // A deeper node follows its anchored parent, in reference pixels.
  SceneNode& price = ui.Element("price", {0.f, 20.f}, {100.f, 30.f}, &buy.Node());
  ui.Start();

  // The smaller ratio is taken so that both reference sides fit: 720x1600 gives min(1.333, 1.667)
  // = 1.333, and the reference size grows to 540x1200.
  const float s = std::min(screen.x / 540.f, screen.y / 960.f);
  EXPECT_FLOAT_EQ(ui.canvas->ScaleFactor(), s);
  ExpectNear(ui.canvas->ReferenceSize() * s, screen, "reference size times scale is the screen");
  EXPECT_TRUE(ui.canvas->ReferenceSize().x >= 540.f - 1e-3f && ui.canvas->ReferenceSize().y >= 960.f - 1e-3f)
      << "the reference screen always fits";

  const ScreenRect m = money.GetScreenRect();
  ExpectNear({m.min.x, m.max.y}, {10.f * s, screen.y - 10.f * s}, "money: top-left corner");
  ExpectNear(m.Size(), Vec2(200.f, 60.f) * s, "money: size");
  const ScreenRect b = badge.GetScreenRect();
  ExpectNear(b.max, {screen.x - 10.f * s, screen.y - 10.f * s}, "badge: top-right corner");
  const ScreenRect u = buy.GetScreenRect();
  ExpectNear({u.Center().x, u.min.y}, {screen.x / 2.f, 40.f * s}, "buy: bottom centre");
  EXPECT_GE(u.Size().y, 64.f * s - 1e-3f);
  const ScreenRect t = tint.GetScreenRect();
  ExpectNear(t.min, {0.f, 0.f}, "tint covers the screen");
  ExpectNear(t.max, screen, "tint covers the screen");
  const ScreenRect d = band.GetScreenRect();
  ExpectNear(d.min, {0.f, screen.y * 0.4f}, "band: its share of the screen");
  ExpectNear(d.max, {screen.x * 0.5f, screen.y - 70.f * s}, "band: up to the bar");
  // The node of buy sits at its pivot, the bottom centre, so price ends up 40 + 20 = 60 reference
  // pixels above the lower screen edge.
  ExpectNear(Vec2(price.Position()), {screen.x / 2.f, 40.f * s + 20.f * s}, "price: inside its button");

  // World positions of screen UI are screen pixels, so hit testing agrees with the layout.
  EXPECT_EQ(ui.HitName({m.min.x + 1.f, m.max.y - 1.f}), "money");
  EXPECT_EQ(ui.HitName({b.max.x - 1.f, b.max.y - 1.f}), "badge");
  EXPECT_EQ(ui.HitName({screen.x / 2.f, 60.f * s}), "price");
}

INSTANTIATE_TEST_SUITE_P(ScreenSizes, CanvasLayoutTest,
                         ::testing::Values(Vec2(540.f, 960.f), Vec2(1080.f, 1920.f), Vec2(720.f, 1600.f),
                                           Vec2(960.f, 540.f), Vec2(1920.f, 1080.f)),
                         [](const ::testing::TestParamInfo<Vec2>& p) {
                           // The cast to int matters: gtest test names may not contain the decimal
                           // point that to_string gives for a float.
                           return std::to_string(int(p.param.x)) + "x" + std::to_string(int(p.param.y));
                         });

TEST(CanvasRelayoutTest, AScreenChangeReplacesAnchoredElementsBeforeTheNextInput) {
  UIScene ui({540.f, 960.f});
  UIRect& corner = Anchored(ui, "corner", {1.f, 1.f}, {1.f, 1.f}, {0.f, 0.f}, {100.f, 100.f});
  UIRect& tint = Anchored(ui, "tint", {0.f, 0.f}, {0.5f, 0.5f}, {0.f, 0.f}, {1.f, 1.f});
  tint.stretch = true;
  tint.raycastTarget = false;
  ui.Start();
  ExpectNear(corner.GetScreenRect().max, {540.f, 960.f}, "portrait");

  // The scale becomes 1.125 and corner covers 112.5 pixels up to (1920, 1080). Under the old
  // layout it would still end at (540, 960) and the hit test would miss it.
  ui.scene.SetScreenSize({1920.f, 1080.f});
  // Input runs before the per-frame steps: the router lays out first.
  EXPECT_EQ(ui.HitName({1915.f, 1075.f}), "corner");
  ExpectNear(corner.GetScreenRect().max, {1920.f, 1080.f}, "landscape");
  ExpectNear(tint.GetScreenRect().max, {1920.f, 1080.f}, "landscape tint");

  // No hit test follows this time, so the frame alone has to refresh the layout.
  ui.scene.SetScreenSize({1080.f, 1920.f});
  ui.Frame();
  ExpectNear(corner.GetScreenRect().max, {1080.f, 1920.f}, "relaid out by the canvas's own step");
  ExpectNear(corner.GetScreenRect().Size(), {200.f, 200.f}, "twice the reference size");
}

TEST(CanvasRelayoutTest, AnchoredElementsAddedOrShownLaterArePlaced) {
  UIScene ui({1080.f, 1920.f});
  ui.Start();
  // Made at run time: a panel instantiated from a template.
  const ObjectTemplate panel("Panel", [](SceneNode& root) {
    auto& rect = root.AddComponent<UIRect>(Vec2(200.f, 100.f));
    rect.anchored = true;
    rect.anchor = {0.5f, 1.f};
    rect.pivot = {0.5f, 1.f};
    rect.anchoredPosition = {0.f, -100.f};
  });
  // No frame runs before the check. The scale is 2, so the top edge is 1920 - 100 * 2 = 1720.
  UIRect& late = ui.scene.Service<InjectionContainer>().Instantiate<UIRect>(panel, ui.canvasNode);
  ExpectNear({late.GetScreenRect().Center().x, late.GetScreenRect().max.y}, {540.f, 1720.f}, "placed on creation");

  // Hidden during a screen change, then shown again.
  late.Node().SetActive(false);
  ui.scene.SetScreenSize({540.f, 960.f});
  ui.Frame();
  // The scale fell to 1 while the panel was inactive. Activation itself must place it again, at
  // 960 - 100 = 860.
  late.Node().SetActive(true);
  ExpectNear({late.GetScreenRect().Center().x, late.GetScreenRect().max.y}, {270.f, 860.f}, "placed when shown");

  late.anchoredPosition = {0.f, -200.f};
  // Applies the changed field at once, without a frame: 960 - 200 = 760.
  late.ApplyAnchor();
  EXPECT_NEAR(late.GetScreenRect().max.y, 760.f, 1e-3f);
}

TEST(CanvasRelayoutTest, AWorldCanvasIsLeftWhereTheGamePutsIt) {
  UIScene ui;
  Canvas& bar = ui.AddCanvas("HpBar", 0);
  bar.mode = Canvas::Mode::World;
  bar.Node().SetPosition({1.f, 2.f, 3.f});
  bar.Node().SetLocalScale(Vec3(0.01f));
  UIRect& fill = *ui.Element("fill", {0.f, 0.f}, {100.f, 10.f}, &bar.Node()).GetComponent<UIRect>();
  fill.anchored = true;
  // On a screen canvas this anchor would pull the element towards the top-right corner, so a local
  // position still at zero shows that it was ignored.
  fill.anchor = {1.f, 1.f};
  ui.Start();
  ui.scene.SetScreenSize({1080.f, 1920.f});
  ui.Frame();
  EXPECT_EQ(bar.Node().Position(), Vec3(1.f, 2.f, 3.f));
  EXPECT_EQ(bar.Node().LocalScale(), Vec3(0.01f));
  EXPECT_EQ(bar.ScaleFactor(), 1.f);
  EXPECT_EQ(fill.Node().LocalPosition(), Vec3(0.f)) << "world canvases anchor nothing";
}
