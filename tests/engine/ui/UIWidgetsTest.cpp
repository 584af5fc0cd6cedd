/*
 * Tests of image fill, the alpha of images and labels, and when a button raises OnClick. The image
 * and label tests use bare widgets, with no scene or canvas. The button test runs in a started
 * UIScene but calls the handlers directly, so hit testing and the pointer router play no part.
 */
#include "UITestScene.h"

#include "engine/ui/TextLabel.h"

#include <gtest/gtest.h>

#include <limits>

using namespace engine;
using namespace uitest;

TEST(UIWidgetsTest, FillAmountIsClampedToTheUnitRange) {
  UIImage image;
  const struct {
    float in, out;
  } cases[] = {{0.25f, 0.25f}, {0.f, 0.f}, {1.f, 1.f}, {-0.5f, 0.f}, {7.f, 1.f},
               {std::numeric_limits<float>::infinity(), 1.f}, {std::numeric_limits<float>::quiet_NaN(), 0.f}};
  for (const auto& c : cases) {
    image.SetFillAmount(c.in);
    EXPECT_EQ(image.FillAmount(), c.out) << c.in;
  }
}

TEST(UIWidgetsTest, AlphaFadesTouchOnlyTheAuthoredColourAndTheButtonTintMultiplies) {
  UIImage image;
  image.color = Color(1.f, 0.5f, 0.25f, 1.f);
  image.tint = Color(0.5f, 0.5f, 0.5f, 0.5f);
  IColorAlpha& fade = image;
  fade.SetAlpha(0.5f);
  EXPECT_EQ(image.color, Color(1.f, 0.5f, 0.25f, 0.5f));
  // Each channel is colour times tint, alpha included: 0.5 * 0.5 = 0.25. The factors are powers of
  // two, so exact comparison holds.
  EXPECT_EQ(image.DrawnColor(), Color(0.5f, 0.25f, 0.125f, 0.25f));

  TextLabel label("Lv.1");
  label.color = Color::Rgb(0xffffff);
  static_cast<IColorAlpha&>(label).SetAlpha(0.f);
  EXPECT_EQ(label.Alpha(), 0.f);
  label.SetText("Lv.2");
  EXPECT_EQ(label.Text(), "Lv.2");
}

TEST(UIWidgetsTest, ButtonRaisesOnlyWhileInteractableActiveAndEnabled) {
  UIScene ui;
  UIButton& button = ui.Button("button", {100.f, 100.f}, {100.f, 100.f});
  int clicks = 0;
  button.OnClick.Add([&] { ++clicks; });
  ui.Start();
  const PointerEvent e;
  button.OnPointerClick(e);
  EXPECT_EQ(clicks, 1);
  button.SetEnabled(false);
  button.OnPointerClick(e);
  // Each condition is restored before the next is broken, so a refused click has one cause.
  button.SetEnabled(true);
  button.Node().SetActive(false);
  button.OnPointerClick(e);
  button.Node().SetActive(true);
  button.SetInteractable(false);
  button.OnPointerClick(e);
  button.OnPointerDown(e);
  EXPECT_FALSE(button.IsPressed());
  EXPECT_EQ(clicks, 1);
}
