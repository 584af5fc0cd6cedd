// The renderer on a scene of known content, through a real GL context: every kind of thing
// is drawn where the scene puts it, fog hides the far world, the picture does not depend on
// when it is asked for, and the layout holds on other screen shapes.
#include "OffscreenRenderer.h"
#include "ShowcaseScene.h"

#include "engine/render/ScaledWorld.h"
#include "engine/render/TextCache.h"
#include "engine/ui/PointerEvent.h"
#include "engine/ui/TextInputField.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UIImage.h"
#include "engine/view/MeshRenderer.h"
#include "engine/view/ParticleEffect.h"
#include "engine/view/SceneCamera.h"
#include "engine/view/SpriteRenderer.h"
#include "tests/support/ParamNames.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

using namespace rendertest;

namespace {

// The weights sum to 1, so white gives 1 and pure red only 0.299.
float Luma(Vec3 c) { return 0.299f * c.x + 0.587f * c.y + 0.114f * c.z; }
// These colour tests are loose ranges, leaving room for lighting and blending. They are not all
// exclusive: (0.9, 0.6, 0.2) is both yellow and orange, while red and orange never overlap because
// of their green limits.
bool IsRed(Vec3 c) { return c.x > 0.45f && c.y < 0.3f && c.z < 0.3f; }
bool IsGreen(Vec3 c) { return c.y > 0.5f && c.x < 0.35f && c.z < 0.45f; }
bool IsYellow(Vec3 c) { return c.x > 0.6f && c.y > 0.5f && c.z < 0.45f; }
bool IsOrange(Vec3 c) { return c.x > 0.8f && c.y > 0.35f && c.y < 0.7f && c.z < 0.3f; }
bool IsWhite(Vec3 c) { return c.x > 0.85f && c.y > 0.85f && c.z > 0.85f; }

// Gives the pixel where a world point lands, in the bottom-left coordinates that Picture::At
// takes. The camera is dereferenced unchecked, so the scene must have a main one.
Vec2 Project(Scene& scene, Vec3 world) { return Vec2(SceneCamera::Main(scene)->WorldToScreenPoint(world)); }

// Each test gets a fresh scene, but the renderer and what it caches are shared by the whole
// process.
class RendererTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A skip in SetUp also keeps the test body from running, so no test touches a renderer that
    // failed to open.
    if (!OffscreenRenderer::Get().Available())
      GTEST_SKIP() << "no offscreen GL context here: " << OffscreenRenderer::Get().Why();
    s_.Start();
  }
  // Renders the scene as it stands without advancing it, so two shots differ only by what the test
  // did between them.
  Picture Shot(const char* dumpName = nullptr) {
    Picture p = OffscreenRenderer::Get().Render(s_.scene);
    if (dumpName) OffscreenRenderer::Dump(p, dumpName);
    return p;
  }
  ShowcaseScene s_;
};

}  // namespace

TEST_F(RendererTest, MeshesAreLitByFaceAndTheFarWorldFadesIntoTheSky) {
  const Picture p = Shot("showcase");
  EXPECT_GT(p.Colours({0.f, 0.f}, {540.f, 960.f}), 50) << "a picture, not a clear colour";

  const Vec3 top = p.At(Project(s_.scene, {0.f, 2.f, 2.f}));
  // The offset (-0.5, -0.866) from x = 0, z = 2 has length 1 and points 30 degrees away from
  // straight -z.
  const Vec3 front = p.At(Project(s_.scene, {-0.5f, 1.f, 2.f - 0.866f}));
  EXPECT_TRUE(IsRed(top)) << top.x << "," << top.y << "," << top.z;
  EXPECT_TRUE(IsRed(front)) << front.x << "," << front.y << "," << front.z;
  // The difference is absolute: the test asks for shading by face, not for which face is brighter.
  EXPECT_GT(std::abs(Luma(top) - Luma(front)), 0.03f) << "faces facing the light differ from the others";

  // A dark wall far beyond the fog is the colour of the horizon, not dark.
  const Vec3 wall = p.At(Project(s_.scene, {0.f, 5.f, 250.f}));
  EXPECT_GT(Luma(wall), 0.6f);
  // The sky above the top bar is a light blue.
  const Vec3 sky = p.At(270, 950);
  EXPECT_GT(sky.z, sky.x);
  EXPECT_GT(Luma(sky), 0.5f);
}

TEST_F(RendererTest, TranslucentMeshesBlendOverTheSky) {
  SceneNode& glass = s_.scene.CreateNode("Glass");
  glass.SetPosition({0.f, 5.f, 20.f});
  glass.SetLocalScale(Vec3(3.f));
  glass.AddComponent<MeshRenderer>(MeshShape::Box, Color(1.f, 0.f, 0.f, 0.5f));
  const Vec2 at = Project(s_.scene, glass.Position());
  const Vec3 with = Shot().At(at);
  // Hiding the box lets the second shot read the bare sky at the very same pixel. Red at half
  // alpha adds no blue, so a sky blue of 0.9 would blend to about 0.45, which passes both blue
  // limits below.
  glass.SetActive(false);
  const Vec3 sky = Shot().At(at);
  EXPECT_GT(with.x, with.y + 0.2f) << "red over the sky";
  EXPECT_LT(with.z, sky.z - 0.2f);
  EXPECT_GT(with.z, 0.2f) << "half of the sky shows through";
}

TEST_F(RendererTest, ScreenImagesSitInTheirRectsWithShapeAndFill) {
  const Picture p = Shot();
  const Vec2 g = ShowcaseScene::kGreenCenter, gh = ShowcaseScene::kGreenSize * 0.5f;
  EXPECT_TRUE(IsGreen(p.At(g)));
  // The 3 pixel inset skips the soft edges, and the 5% slack leaves room for the rounded corners.
  EXPECT_GT(p.Share(g - gh + 3.f, g + gh - 3.f, IsGreen), 0.95f);
  EXPECT_FALSE(IsGreen(p.At(g - gh + 1.f))) << "a rounded corner leaves the rect's corner empty";
  EXPECT_FALSE(IsGreen(p.At(g + Vec2(0.f, gh.y + 3.f)))) << "nothing outside the rect";

  const Vec2 b = ShowcaseScene::kHalfBarCenter, bh = ShowcaseScene::kHalfBarSize * 0.5f;
  // Both halves stop 2 pixels short of the middle, so the blended edge of the fill counts for
  // neither.
  EXPECT_GT(p.Share(b - bh + 2.f, Vec2(b.x - 2.f, b.y + bh.y - 2.f), IsWhite), 0.97f) << "filled half";
  EXPECT_LT(p.Share(Vec2(b.x + 2.f, b.y - bh.y + 2.f), b + bh - 2.f, IsWhite), 0.03f) << "empty half";

  // Every sprite kind draws a shape inside its rect: some of it covered, not all of it.
  for (int i = 0; i < 11; ++i) {
    // Centres are 44 pixels apart, from x = 50 for kind 0 to x = 490 for kind 10, so the row fits
    // a 540 pixel width.
    const Vec2 c(50.f + 44.f * static_cast<float>(i), ShowcaseScene::kKindsY);
    const Vec2 h = ShowcaseScene::kKindSize * 0.5f;
    const float cover = p.Share(c - h, c + h, IsYellow);
    // Kind 0 nearly fills its rect, so it gets a higher lower limit and no upper one.
    if (i == 0) {
      EXPECT_GT(cover, 0.85f) << "rounded rect";
    } else {
      EXPECT_GT(cover, 0.1f) << "kind " << i;
      EXPECT_LT(cover, 0.9f) << "kind " << i;
    }
  }
}

TEST_F(RendererTest, TextIsDrawnInsideItsLabelsRect) {
  const Picture p = Shot();
  // The money text: white glyphs with dark outlines over the dark top bar, centred.
  const Vec2 bar(270.f, ShowcaseScene::kPanelY);
  // A 300 by 60 pixel window. The lower limit proves there are glyphs, the upper one that they are
  // not a solid white block.
  const float white = p.Share(bar - Vec2(150.f, 30.f), bar + Vec2(150.f, 30.f), IsWhite);
  EXPECT_GT(white, 0.08f);
  EXPECT_LT(white, 0.7f);
  // This window runs from x = 460 to 535, still on the 540 pixel wide screen but clear of the
  // centred text.
  EXPECT_LT(p.Share(bar + Vec2(190.f, -45.f), bar + Vec2(265.f, 45.f), IsWhite), 0.01f) << "right of the text";
  // The price on the button.
  const Vec2 c = ShowcaseScene::kButtonCenter;
  EXPECT_GT(p.Share(c - Vec2(100.f, 15.f), c + Vec2(100.f, 15.f), IsWhite), 0.05f);
}

TEST_F(RendererTest, PressedButtonsSinkAndDisabledOnesGreyOut) {
  const Vec2 c = ShowcaseScene::kButtonCenter, h = ShowcaseScene::kButtonSize * 0.5f;
  // Halfway up the left side, away from the corners, and only 4 pixels in, so that even a small
  // shrink uncovers it.
  const Vec2 nearEdge(c.x - h.x + 4.f, c.y);
  const Picture normal = Shot();
  EXPECT_TRUE(IsOrange(normal.At(nearEdge)));

  // The handler is called directly, with no router and no frame, so the next shot must pick up the
  // pressed state from the button itself.
  s_.button->OnPointerDown(PointerEvent{});
  ASSERT_TRUE(s_.button->IsPressed());
  const Picture pressed = Shot();
  EXPECT_FALSE(IsOrange(pressed.At(nearEdge))) << "the pressed button shrinks toward its centre";
  // 120 pixels right of the centre is face colour, outside the 100 pixels each side where the
  // label is sampled.
  EXPECT_LT(Luma(pressed.At(c + Vec2(120.f, 0.f))), Luma(normal.At(c + Vec2(120.f, 0.f)))) << "and darkens";

  // Released first, so that the next picture shows the disabled look alone and not a pressed
  // button as well.
  s_.button->OnPointerUp(PointerEvent{});
  s_.button->SetInteractable(false);
  const Picture disabled = Shot("disabled");
  const Vec3 face = disabled.At(c + Vec2(120.f, 0.f));
  EXPECT_FALSE(IsOrange(face)) << face.x << "," << face.y << "," << face.z;
  EXPECT_LT(disabled.Share(c - Vec2(100.f, 15.f), c + Vec2(100.f, 15.f), IsWhite), 0.01f) << "its label dims";
}

TEST_F(RendererTest, WorldBarsSpritesAndParticlesShowInTheWorld) {
  const Picture before = Shot();
  // The hit-point bar over the box: filled 60% from the left.
  EXPECT_TRUE(IsGreen(before.At(Project(s_.scene, {-0.5f, 2.6f, 2.f}))));
  // On a bar centred at x = 0, a 60% fill ends a tenth of the width right of the centre: with a
  // width of 2 that is x = 0.2, between the two points sampled.
  EXPECT_FALSE(IsGreen(before.At(Project(s_.scene, {0.6f, 2.6f, 2.f}))));
  // The additive star flash.
  const Vec3 flash = before.At(Project(s_.scene, {-2.5f, 1.5f, 2.f}));
  EXPECT_GT(flash.x, 0.85f);
  EXPECT_GT(flash.y, 0.75f);

  const Vec2 at = Project(s_.scene, {2.5f, 1.f, 2.f});
  auto bright = [](Vec3 c) { return Luma(c) > 0.85f; };
  // The window is 100 by 100 pixels, so 2% is 200 bright pixels and the 5% asked for during the
  // effect is 500.
  EXPECT_LT(before.Share(at - 40.f, at + 60.f, bright), 0.02f) << "no sparks before Play";
  s_.sparks->Play();
  for (int i = 0; i < 10; ++i) s_.Frame();
  const Picture during = Shot("sparks");
  EXPECT_GT(during.Share(at - 40.f, at + 60.f, bright), 0.05f);
  // Drawn from time alone: asking twice gives the very same picture.
  const Picture again = Shot();
  // Compared byte by byte with no frame in between, so any particle state that rendering itself
  // moved on would show here.
  EXPECT_EQ(during.rgba, again.rgba);
  for (int i = 0; i < 90; ++i) s_.Frame();
  EXPECT_LT(Shot().Share(at - 40.f, at + 60.f, bright), 0.02f) << "gone after their lifetime";
}

TEST_F(RendererTest, TextTexturesAreCachedByTextAndSize) {
  // The first shot fills the cache with this scene's texts. Other tests may have left entries in
  // the shared renderer, so the checks compare counts instead of expecting an exact total.
  Shot();
  Renderer& r = OffscreenRenderer::Get().Raw();
  const size_t entries = r.Stats().textEntries;
  EXPECT_GE(entries, 4u);
  Shot();
  const size_t again = r.Stats().textEntries;
  EXPECT_EQ(again, entries) << "the same texts reuse their textures";
  s_.title->SetText("99$");
  Shot();
  // Exactly one more: the new text gets its own texture and the old one's entry is still counted.
  EXPECT_EQ(r.Stats().textEntries, entries + 1);
}

TEST(TextCacheTest, RasterSizesComeInFewSteps) {
  // Zero and negative sizes give 0, meaning nothing to rasterise; positive ones are held between 4
  // and 256.
  EXPECT_EQ(TextCache::RasterSize(0.f), 0);
  EXPECT_EQ(TextCache::RasterSize(-3.f), 0);
  EXPECT_EQ(TextCache::RasterSize(17.4f), 17);
  EXPECT_EQ(TextCache::RasterSize(1.f), 4);
  EXPECT_EQ(TextCache::RasterSize(5000.f), 256);
  // A label scaled from 0 to 1 by a tween at 100 px: some fifty textures, not one per frame.
  int last = -1, distinct = 0;
  for (float s = 0.f; s <= 100.f; s += 0.05f) {
    // Sizes must never step back as the label grows. One texture per whole pixel from 4 to 100
    // would already be 97, so the limit of 55 holds only if larger sizes share steps.
    const int r = TextCache::RasterSize(s);
    EXPECT_GE(r, last);
    if (r != last) ++distinct;
    last = r;
  }
  EXPECT_LE(distinct, 55);
}

// The layout at other screen shapes: the UI scales with the canvas and stays in place.
class RendererScreenTest : public ::testing::TestWithParam<Vec2i> {};

TEST_P(RendererScreenTest, UiKeepsItsPlaceOnEveryScreen) {
  REQUIRE_OFFSCREEN_GL();
  const Vec2i size = GetParam();
  // The screen size goes in before Start, so the layout is made for it and no further frame is
  // needed before the render.
  ShowcaseScene s{Vec2(size)};
  s.Start();
  const Picture p = OffscreenRenderer::Get().Render(s.scene);
  OffscreenRenderer::Dump(p, "showcase_" + std::to_string(size.x) + "x" + std::to_string(size.y));
  // The tighter axis sets the scale: 960x540 gives min(1.78, 0.5625) = 0.5625, and 720x1600 gives
  // min(1.33, 1.67) = 1.33. Positions and offsets are both multiplied by it, measured from the
  // bottom-left corner.
  const float k = std::min(size.x / 540.f, size.y / 960.f);
  EXPECT_TRUE(IsGreen(p.At(ShowcaseScene::kGreenCenter * k)));
  const Vec2 c = ShowcaseScene::kButtonCenter * k;
  EXPECT_TRUE(IsOrange(p.At(c + Vec2(120.f, 0.f) * k)));
  EXPECT_GT(p.Share(c - Vec2(100.f, 15.f) * k, c + Vec2(100.f, 15.f) * k, IsWhite), 0.05f);
}

INSTANTIATE_TEST_SUITE_P(Screens, RendererScreenTest,
                         ::testing::Values(Vec2i(1080, 1920), Vec2i(960, 540), Vec2i(720, 1600)),
                         [](const ::testing::TestParamInfo<Vec2i>& p) {
                           // Test names may hold only letters, digits and underscores and must be
                           // unique, hence 1080x1920.
                           return std::to_string(p.param.x) + "x" + std::to_string(p.param.y);
                         });

TEST(PngWriterTest, WritesAPngAndSaysWhyWhenItCannot) {
  // The process id keeps test processes running at the same time out of each other's directory.
  const auto dir = std::filesystem::temp_directory_path() / ("roadmerge_png_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  // Four bytes for each of 3 by 2 pixels, 24 in all.
  std::vector<uint8_t> rgba(4 * 3 * 2, 200);
  std::string error;
  ASSERT_TRUE(PngWriter::Write((dir / "a.png").string(), 3, 2, rgba, error)) << error;
  std::ifstream in(dir / "a.png", std::ios::binary);
  char sig[8] = {};
  in.read(sig, 8);
  // A PNG file starts with a non-text byte, so the letters are read from the second byte on.
  EXPECT_EQ(std::string(sig + 1, 3), "PNG");
  // The writer does not create the parent directory; it fails and names the path in the error.
  EXPECT_FALSE(PngWriter::Write((dir / "missing" / "b.png").string(), 3, 2, rgba, error));
  EXPECT_NE(error.find("missing/b.png"), std::string::npos) << error;
  // Four bytes are one pixel where 3 by 2 needs 24, so the buffer must be refused, not read past
  // its end.
  EXPECT_FALSE(PngWriter::Write((dir / "c.png").string(), 3, 2, std::vector<uint8_t>(4), error)) << "too few pixels";
  std::filesystem::remove_all(dir);
}

TEST(ScaledWorldTest, TheScaleIsClampedAndHoldsThePixelLimit) {
  struct Case {
    Vec2 pixels;
    float scale, maxPixels, want;
  };
  const Case cases[] = {
      {{1080.f, 1152.f}, 1.f, 0.f, 1.f},          // every pixel
      {{1080.f, 1152.f}, 0.5f, 0.f, 0.5f},        // fixed
      {{1080.f, 1152.f}, 1.f, 311040.f, 0.5f},    // a quarter of the pixels
      {{540.f, 576.f}, 1.f, 750000.f, 1.f},       // under the limit already
      {{1080.f, 1152.f}, 0.25f, 750000.f, 0.25f}, // the lower of the two
      {{1080.f, 1152.f}, 0.f, 0.f, 0.1f},         // never nothing
      {{1080.f, 1152.f}, 3.f, 0.f, 1.f},          // never more than the viewport
  };
  for (const Case& c : cases)
    EXPECT_NEAR(ScaledWorld::ScaleFor(c.pixels, c.scale, c.maxPixels), c.want, 1e-4f)
        << c.pixels.x << "x" << c.pixels.y << " at " << c.scale << ", at most " << c.maxPixels;
}

TEST_F(RendererTest, AScaledWorldStaysInPlaceAndTheInterfaceStaysSharp) {
  const Picture full = Shot();
  RenderSettings& settings = OffscreenRenderer::Get().Raw().Settings();
  const RenderSettings kept = settings;
  settings.worldScale = 0.5f;
  const Picture half = Shot("scaled-world");
  settings = kept;
  // The world is where it was, in its colours.
  const Vec3 box = half.At(Project(s_.scene, {0.f, 2.f, 2.f}));
  EXPECT_TRUE(IsRed(box)) << box.x << "," << box.y << "," << box.z;
  EXPECT_GT(half.Colours({0.f, 0.f}, {540.f, 960.f}), 50);
  EXPECT_NE(half.rgba, full.rgba) << "drawn at fewer pixels";
  // The interface over it is drawn at every pixel, as before: the inside of the green rect
  // and of the top bar are the same pixels.
  const Vec2 g = ShowcaseScene::kGreenCenter, gh = ShowcaseScene::kGreenSize * 0.5f;
  for (int y = static_cast<int>(g.y - gh.y + 3.f); y < static_cast<int>(g.y + gh.y - 3.f); y += 7)
    for (int x = static_cast<int>(g.x - gh.x + 3.f); x < static_cast<int>(g.x + gh.x - 3.f); x += 7)
      ASSERT_EQ(half.At(x, y), full.At(x, y)) << x << "," << y;
  EXPECT_EQ(half.Colours({0.f, ShowcaseScene::kPanelY - 40.f}, {540.f, ShowcaseScene::kPanelY + 40.f}),
            full.Colours({0.f, ShowcaseScene::kPanelY - 40.f}, {540.f, ShowcaseScene::kPanelY + 40.f}));
}
