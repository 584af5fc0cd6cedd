// An inset camera's picture is kept between frames: a frame that would draw the same is
// copied from it, and anything that changes the picture draws it again.
#include "OffscreenRenderer.h"

#include "engine/di/InjectionContainer.h"
#include "engine/view/MeshRenderer.h"
#include "engine/view/ParticleEffect.h"
#include "engine/view/SceneCamera.h"

#include <gtest/gtest.h>

using namespace rendertest;

namespace {

// A road view above, and below it an inset showing a red box far to the side.
struct InsetScene {
  InsetScene() {
    // The screen splits at y = 160: the main camera's viewport takes rows 160 to 320 and the
    // inset's takes 0 to 160.
    scene.SetScreenSize({240.f, 320.f});
    SceneNode& mainNode = scene.CreateNode("Main");
    mainNode.SetPosition({0.f, 2.f, -6.f});
    SceneCamera& main = mainNode.AddComponent<SceneCamera>();
    main.viewport = CameraViewport{{0.f, 0.5f}, {1.f, 1.f}};
    SceneNode& ground = scene.CreateNode("Ground");
    ground.SetLocalScale({20.f, 1.f, 60.f});
    ground.AddComponent<MeshRenderer>(MeshShape::Quad, Color::Rgb(0x6f6a66));

    SceneNode& insetNode = scene.CreateNode("Inset");
    insetNode.SetPosition({100.f, 0.f, -4.f});
    inset = &insetNode.AddComponent<SceneCamera>();
    inset->viewport = CameraViewport{{0.f, 0.f}, {1.f, 0.5f}};
    // The bounds reach 10 units either side of x = 100, so they hold the box at its start and
    // after the moves below, and stay clear of the main camera at x = 0.
    inset->subject = WorldBounds{{90.f, -10.f, -10.f}, {110.f, 10.f, 20.f}};
    box = &scene.CreateNode("Box");
    box->SetPosition({100.f, 0.f, 2.f});
    boxMesh = &box->AddComponent<MeshRenderer>(MeshShape::Box, Color(0.9f, 0.1f, 0.1f, 1.f));
    StartScene(scene);
    // One frame runs here so that a test can render straight after construction.
    scene.Frame(1.f / 60.f);
  }
  Scene scene;
  SceneCamera* inset = nullptr;
  SceneNode* box = nullptr;
  MeshRenderer* boxMesh = nullptr;
};

// The renderer is shared by the whole process and the count is that of the latest Render, so read
// it before rendering again.
int Reused() { return OffscreenRenderer::Get().Raw().Stats().insetsReused; }

}  // namespace

TEST(InsetPictureTest, AnUnchangedInsetIsCopiedAndEveryChangeDrawsItAgain) {
  REQUIRE_OFFSCREEN_GL();
  struct Case {
    const char* name;
    // A plain function pointer: the lambdas capture nothing and reach the scene only through their
    // argument.
    void (*change)(InsetScene&);
    bool visible;  // the picture must differ from the one before
  };
  const Case cases[] = {
      {"box recoloured", [](InsetScene& s) { s.boxMesh->color = Color(0.1f, 0.2f, 0.9f, 1.f); }, true},
      {"box moved", [](InsetScene& s) { s.box->SetPosition({101.f, 0.5f, 2.f}); }, true},
      {"box highlighted", [](InsetScene& s) { s.boxMesh->highlight = 1.f; }, true},
      {"box hidden", [](InsetScene& s) { s.box->SetActive(false); }, true},
      {"camera moved", [](InsetScene& s) { s.inset->Node().SetPosition({99.f, 0.5f, -5.f}); }, true},
      {"field of view", [](InsetScene& s) { s.inset->fieldOfView = 40.f; }, true},
      {"background", [](InsetScene& s) { s.inset->background = Color::Rgb(0x204020); }, true},
      {"screen size", [](InsetScene& s) { s.scene.SetScreenSize({300.f, 400.f}); }, true},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    // A new scene for each case, so one change never carries over into the next.
    InsetScene s;
    OffscreenRenderer& r = OffscreenRenderer::Get();
    const Picture drawn = r.Render(s.scene);
    const Picture copied = r.Render(s.scene);
    EXPECT_EQ(Reused(), 1) << "nothing changed: the inset is copied";
    EXPECT_EQ(copied.rgba, drawn.rgba) << "and looks exactly as drawn";

    k.change(s);
    // A new screen size must be set before a frame, because the UI lays itself out in it.
    s.scene.Frame(1.f / 60.f);
    const Picture changed = r.Render(s.scene);
    EXPECT_EQ(Reused(), 0) << "the change is drawn";
    if (k.visible) {
      // For the screen size case the buffers differ by length alone: 240 x 320 x 4 = 307200 bytes
      // against 300 x 400 x 4 = 480000.
      EXPECT_NE(changed.rgba, copied.rgba);
    }
    // No frame runs in between, so this shows that the redrawn picture is now the one kept.
    const Picture again = r.Render(s.scene);
    EXPECT_EQ(Reused(), 1);
    EXPECT_EQ(again.rgba, changed.rgba);
  }
}

TEST(InsetPictureTest, ParticlesInTheInsetDrawItEveryFrame) {
  REQUIRE_OFFSCREEN_GL();
  InsetScene s;
  SceneNode& sparkNode = s.scene.CreateNode("Sparks");
  sparkNode.SetPosition({100.f, 1.f, 2.f});
  auto& sparks = sparkNode.AddComponent<ParticleEffect>();
  // Looping keeps the effect emitting through all the frames below.
  sparks.loop = true;
  sparks.Play();
  for (int i = 0; i < 3; ++i) {
    s.scene.Frame(1.f / 60.f);
    OffscreenRenderer::Get().Render(s.scene);
    // Frames 1 and 2 matter most: each follows a Render of the same scene, yet nothing may be
    // copied from it.
    EXPECT_EQ(Reused(), 0) << "frame " << i;
  }
}
