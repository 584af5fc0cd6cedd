#include "engine/render/Renderer.h"

#include "engine/core/Scene.h"
#include "engine/render/GlProgram.h"
#include "engine/render/InsetPicture.h"
#include "engine/render/MeshPass.h"
#include "engine/render/QuadBatch.h"
#include "engine/render/ScaledWorld.h"
#include "engine/render/ShaderSources.h"
#include "engine/render/SkyPass.h"
#include "engine/render/SpritePass.h"
#include "engine/render/TextCache.h"
#include "engine/render/UiPass.h"
#include "engine/ui/Canvas.h"
#include "engine/view/DrawOnTop.h"
#include "engine/view/MeshRenderer.h"
#include "engine/view/ParticleEffect.h"
#include "engine/view/SceneCamera.h"
#include "engine/view/SpriteRenderer.h"

#include <SDL_ttf.h>
#include "engine/render/Gl.h"
#include <glm/gtc/type_ptr.hpp>

#include <algorithm>
#include <cstdint>
#include <deque>

namespace engine {

namespace {

Vec3 Rgb(const Color& c) { return Vec3(c.r, c.g, c.b); }

// What the world passes draw, gathered in one walk of the active part of the tree.
struct DrawList {
  std::vector<const MeshRenderer*> meshes;
  std::vector<const SpriteRenderer*> sprites;
  std::vector<const ParticleEffect*> effects;
  std::vector<const Canvas*> worldCanvases;

  void Clear() {
    meshes.clear();
    sprites.clear();
    effects.clear();
    worldCanvases.clear();
  }
};

// A subtree lifted over the screen (DrawOnTop) and what it draws.
struct Overlay {
  const DrawOnTop* top = nullptr;
  DrawList items;
};

// One walk of the active tree: the world's draw list, and the lifted subtrees apart.
struct Collector {
  std::deque<Overlay>& overlays;  // a deque: lists already handed out stay where they are
  size_t used = 0;

  void Collect(const SceneNode& node, DrawList& into) {
    if (!node.ActiveInHierarchy()) return;
    DrawList* list = &into;
    if (const auto* top = node.GetComponent<DrawOnTop>(); top && top->Enabled()) {
      if (used == overlays.size()) overlays.emplace_back();
      Overlay& overlay = overlays[used++];
      overlay.top = top;
      overlay.items.Clear();
      list = &overlay.items;
    }
    for (const auto& c : node.Components()) {
      if (!c->Enabled() || c->IsPendingDestroy()) continue;
      const Component* p = c.get();
      if (auto* m = dynamic_cast<const MeshRenderer*>(p)) list->meshes.push_back(m);
      else if (auto* s = dynamic_cast<const SpriteRenderer*>(p)) list->sprites.push_back(s);
      else if (auto* e = dynamic_cast<const ParticleEffect*>(p)) list->effects.push_back(e);
      else if (auto* k = dynamic_cast<const Canvas*>(p); k && k->mode == Canvas::Mode::World) list->worldCanvases.push_back(k);
    }
    for (const auto& child : node.Children()) Collect(*child, *list);
  }
};

// The part of the draw list one camera shows, by the nodes' positions: everything but the
// insets' subjects for the main camera, only its subject for an inset.
template <class T, class Keep>
void Filter(const std::vector<const T*>& from, std::vector<const T*>& to, Keep&& keep) {
  to.clear();
  for (const T* item : from)
    if (keep(item->Node().Position())) to.push_back(item);
}

template <class Keep>
void Take(const DrawList& all, DrawList& to, Keep&& keep) {
  Filter(all.meshes, to.meshes, keep);
  Filter(all.sprites, to.sprites, keep);
  Filter(all.effects, to.effects, keep);
  Filter(all.worldCanvases, to.worldCanvases, keep);
}

WorldView MakeView(const SceneCamera& camera, const RenderSettings& settings, Vec3& zenith, Vec3& horizon) {
  WorldView view;
  const SceneNode& cn = camera.Node();
  view.view = camera.ViewMatrix();
  view.projection = camera.ProjectionMatrix();
  view.viewProj = view.projection * view.view;
  view.cameraPos = cn.Position();
  view.cameraForward = cn.Forward();
  view.cameraRight = cn.Right();
  view.cameraUp = cn.Up();
  view.fieldOfView = camera.fieldOfView;
  view.screen = camera.ViewportSize();
  const Vec3 bg = Rgb(camera.background);
  horizon = glm::mix(bg, Vec3(1.f, 0.97f, 0.92f), settings.horizonLift);
  zenith = bg * settings.zenithShade;
  view.fogColor = horizon;
  const float fogEnd = std::min(settings.fogEnd, camera.farClip);
  view.fogRange = Vec2(std::min(settings.fogStart, fogEnd * 0.5f), fogEnd);
  return view;
}

template <class T>
void AppendBytes(std::vector<unsigned char>& to, const T& value) {
  const auto* b = reinterpret_cast<const unsigned char*>(&value);
  to.insert(to.end(), b, b + sizeof value);
}

// GL's viewport of `camera` (whole pixels; the last row and column go to the far side), as
// x, y, width, height.
Vec4 SetViewport(const SceneCamera& camera, Vec2i pixels, bool scissor) {
  const Vec2 lo = camera.viewport.min * Vec2(pixels), hi = camera.viewport.max * Vec2(pixels);
  const int x0 = static_cast<int>(std::lround(lo.x)), y0 = static_cast<int>(std::lround(lo.y));
  const int x1 = static_cast<int>(std::lround(hi.x)), y1 = static_cast<int>(std::lround(hi.y));
  glViewport(x0, y0, std::max(x1 - x0, 0), std::max(y1 - y0, 0));
  if (scissor) {
    glEnable(GL_SCISSOR_TEST);
    glScissor(x0, y0, std::max(x1 - x0, 0), std::max(y1 - y0, 0));
  } else {
    glDisable(GL_SCISSOR_TEST);
  }
  return Vec4(x0, y0, std::max(x1 - x0, 0), std::max(y1 - y0, 0));
}

}  // namespace

struct Renderer::Impl {
  SkyPass sky;
  MeshPass meshes;
  QuadBatch quads;
  TextCache text;
  UiPass ui{quads, text};
  SpritePass sprites{quads};
  DrawList list;
  DrawList viewList;  // the part of `list` one camera shows, when the screen is split
  std::deque<Overlay> overlays;
  size_t overlayCount = 0;
  uint64_t framesDrawn = 0;
  bool quadsWarm = false;  // every quad program has been built and used
  GLint windowSamples = -1;  // GL_SAMPLE_BUFFERS of framebuffer 0, once asked
  std::vector<SceneCamera*> insets;
  std::vector<std::unique_ptr<InsetPicture>> pictures;  // one per inset, in drawing order
  ScaledWorld scaled;

  // The main camera's part of the picture, at the settings' world scale when it is below 1.
  void DrawMain(const SceneCamera& camera, const DrawList& items, Vec2i pixels, bool scissor, GLuint target,
                bool canCopy, const RenderSettings& settings, double now, RenderStats& stats);

  // The world as `camera` shows it, from `items`, into its viewport; the sky only behind the
  // main camera's picture (an inset's subject fills its own).
  void DrawWorld(const SceneCamera& camera, const DrawList& items, bool sky, const RenderSettings& settings, double now,
                 RenderStats& stats);
  // The bytes of everything that makes the picture of `camera` from `items` (matrices, light,
  // instances, quads), into `to`; false when the picture moves by itself (sprites and
  // particles run on the clock), so that it cannot be kept.
  bool DescribeWorld(const SceneCamera& camera, const DrawList& items, const Vec4& rect, const RenderSettings& settings,
                     std::vector<unsigned char>& to);
  // A lifted subtree over the finished picture.
  void DrawLifted(const Overlay& overlay, const SceneCamera& mainCamera, Vec2i pixels, const RenderSettings& settings,
                  RenderStats& stats);
};

void Renderer::Impl::DrawLifted(const Overlay& overlay, const SceneCamera& mainCamera, Vec2i pixels,
                                const RenderSettings& settings, RenderStats& stats) {
  const DrawOnTop& top = *overlay.top;
  const Vec2 screen(pixels);
  if (top.shadowAlpha > 0.f && top.shadowSize.x > 0.f && top.shadowSize.y > 0.f) {
    QuadPassParams params;
    params.viewProj = glm::ortho(0.f, screen.x, 0.f, screen.y, -1000.f, 1000.f);
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    quads.Begin(params);
    const Vec2 c = top.screenPoint + top.shadowOffset, h = top.shadowSize * 0.5f;
    const Vec3 corners[4] = {Vec3(c.x - h.x, c.y - h.y, 0.f), Vec3(c.x + h.x, c.y - h.y, 0.f), Vec3(c.x + h.x, c.y + h.y, 0.f),
                             Vec3(c.x - h.x, c.y + h.y, 0.f)};
    QuadStyle style;
    style.kind = shaders::kQuadSoftDisc;
    style.color = Color(0.f, 0.f, 0.f, top.shadowAlpha);
    quads.Add(corners, h, style);
    quads.End();
  }
  // Seen the way its camera looks, without perspective: its origin lands on the screen point.
  const SceneCamera& camera = top.camera ? *top.camera : mainCamera;
  const SceneNode& node = top.Node();
  const Vec3 origin = node.Position();
  const Quat rotation = camera.Node().Rotation();
  const float ppu = std::max(top.pixelsPerUnit, 1e-3f);
  WorldView view;
  view.view = glm::scale(Mat4(1.f), Vec3(1.f, 1.f, -1.f)) * glm::inverse(glm::translate(Mat4(1.f), origin) * glm::mat4_cast(rotation));
  constexpr float kDepth = 50.f;
  view.projection = glm::ortho(-top.screenPoint.x / ppu, (screen.x - top.screenPoint.x) / ppu, -top.screenPoint.y / ppu,
                               (screen.y - top.screenPoint.y) / ppu, -kDepth, kDepth);
  view.viewProj = view.projection * view.view;
  view.cameraForward = rotation * kVecForward;
  view.cameraRight = rotation * kVecRight;
  view.cameraUp = rotation * kVecUp;
  // Far back along the line of sight: faces are lit on the side it sees, and nothing fogs.
  view.cameraPos = origin - view.cameraForward * (kDepth * 0.5f);
  view.fogRange = Vec2(1e6f, 2e6f);
  view.fogColor = Vec3(1.f);
  view.screen = screen;
  view.orthoPixelsPerUnit = ppu;
  glViewport(0, 0, pixels.x, pixels.y);
  glDepthMask(GL_TRUE);
  glClear(GL_DEPTH_BUFFER_BIT);
  meshes.Draw(overlay.items.meshes, view, settings);
  meshes.DrawTranslucent(view, settings);
  ui.DrawWorld(overlay.items.worldCanvases, view);
  ui.DrawWorldOnTop(overlay.items.worldCanvases, view);
  stats.drawCalls += meshes.DrawCalls();
  stats.meshInstances += meshes.Instances();
}

bool Renderer::Impl::DescribeWorld(const SceneCamera& camera, const DrawList& items, const Vec4& rect,
                                   const RenderSettings& settings, std::vector<unsigned char>& to) {
  to.clear();
  if (!items.sprites.empty() || !items.effects.empty()) return false;
  Vec3 zenith, horizon;
  const WorldView view = MakeView(camera, settings, zenith, horizon);
  AppendBytes(to, rect);
  AppendBytes(to, camera.background);
  AppendBytes(to, view);
  AppendBytes(to, settings);
  meshes.Prepare(items.meshes, view);
  meshes.AppendPrepared(to);
  ui.DrawWorld(items.worldCanvases, view, &to);
  ui.DrawWorldOnTop(items.worldCanvases, view, &to);
  return true;
}

void Renderer::Impl::DrawMain(const SceneCamera& camera, const DrawList& items, Vec2i pixels, bool scissor,
                              GLuint target, bool canCopy, const RenderSettings& settings, double now,
                              RenderStats& stats) {
  const Vec4 rect = SetViewport(camera, pixels, scissor);
  const float scale = ScaledWorld::ScaleFor(Vec2(rect.z, rect.w), settings.worldScale, settings.maxWorldPixels);
  if (scale < 1.f && canCopy && scaled.Begin(rect, scale, target)) {
    DrawWorld(camera, items, true, settings, now, stats);
    scaled.End(target);
    SetViewport(camera, pixels, scissor);
    return;
  }
  DrawWorld(camera, items, true, settings, now, stats);
}

void Renderer::Impl::DrawWorld(const SceneCamera& camera, const DrawList& items, bool withSky,
                               const RenderSettings& settings, double now, RenderStats& stats) {
  Vec3 zenith, horizon;
  const WorldView view = MakeView(camera, settings, zenith, horizon);
  // The sky first, the world over it; translucent things go over both.
  if (withSky) sky.Draw(view, zenith, horizon, horizon * 0.85f);
  meshes.Draw(items.meshes, view, settings);
  meshes.DrawTranslucent(view, settings);
  ui.DrawWorld(items.worldCanvases, view);
  sprites.Draw(items.sprites, items.effects, now, view);
  ui.DrawWorldOnTop(items.worldCanvases, view);
  stats.drawCalls += meshes.DrawCalls() + (withSky ? 1 : 0);
  stats.meshInstances += meshes.Instances();
  stats.meshesCulled += meshes.Culled();
  stats.particles += sprites.ParticleCount();
}

Renderer::Renderer() : impl_(std::make_unique<Impl>()) {}

Renderer::~Renderer() {
  // Fonts close before the font library does.
  impl_.reset();
  if (ttfInit_) TTF_Quit();
}

bool Renderer::Init(const std::string& fontDir, std::string& error) {
  Impl& m = *impl_;
  if (!ttfInit_) {
    if (TTF_Init() != 0) {
      error = std::string("the font library could not start: ") + TTF_GetError();
      return false;
    }
    ttfInit_ = true;
  }
  if (!m.text.Init(fontDir, error)) return false;
  if (!m.sky.Init(error)) return false;
  if (!m.meshes.Init(error)) return false;
  if (!m.quads.Init(error)) return false;
  // The world's programs are built and used once now, in one pixel of the framebuffer the
  // first frame clears: a software rasteriser (and a phone's driver) compiles on the first
  // draw.
  glEnable(GL_SCISSOR_TEST);
  glScissor(0, 0, 1, 1);
  glViewport(0, 0, 1, 1);
#ifdef __EMSCRIPTEN__
  // A browser compiles in a process of its own and the page is waiting: the first frame
  // builds the quad programs it draws with, and each later frame one more (Render).
#else
  // On the desktop the driver compiles here, in this thread: the first frame would draw
  // with a dozen programs it had to build (30 ms on two cores of a software rasteriser), so
  // every quad program is built now, while the sound's start runs beside it.
  while (m.quads.WarmUpNext()) {
  }
  m.quadsWarm = true;
#endif
  m.meshes.WarmUp();
  m.sky.Draw(WorldView{}, Vec3(1.f), Vec3(1.f), Vec3(1.f));
  glDisable(GL_SCISSOR_TEST);
  // And the copies into and out of a kept inset picture.
  GLint target = 0;
  glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &target);
  InsetPicture probe;
  probe.Keep(static_cast<GLuint>(target), Vec4(0.f, 0.f, 1.f, 1.f));
  probe.Reuse(static_cast<GLuint>(target), Vec4(0.f, 0.f, 1.f, 1.f));
  return true;
}

void Renderer::Render(Scene& scene, Vec2i pixels) {
  Impl& m = *impl_;
  stats_ = RenderStats{};
  m.quads.ResetStats();
  glViewport(0, 0, pixels.x, pixels.y);
  glDisable(GL_CULL_FACE);
  glDisable(GL_SCISSOR_TEST);
  glDepthMask(GL_TRUE);
  // Where this frame goes (a test's own framebuffer, or the window's), and whether its
  // pixels may be copied to and from (a multisampled one may not: no kept insets and no
  // world scale then).
  GLint target = 0;
  glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &target);
  // The window's framebuffer keeps its format for the context's life: its samples are asked
  // once. A browser answers this question only after the GPU process has drawn everything
  // sent before it, so asking every frame made each frame wait for the one before.
  GLint samples = 0;
  if (target != 0 || m.windowSamples < 0) {
    glGetIntegerv(GL_SAMPLE_BUFFERS, &samples);
    if (target == 0) m.windowSamples = samples;
  } else {
    samples = m.windowSamples;
  }
  const bool keepInsets = samples == 0;

  // After the first frame, one more quad program a frame is built and used, in a pixel that
  // the clear below paints over, until every one has been: none waits for play to need it.
  if (m.framesDrawn++ > 0 && !m.quadsWarm) {
    glEnable(GL_SCISSOR_TEST);
    glScissor(0, 0, 1, 1);
    m.quadsWarm = !m.quads.WarmUpNext();
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
  }

  SceneCamera* camera = SceneCamera::Main(scene);
  const Color background = camera ? camera->background : Color::Rgb(0x202830);
  glClearColor(background.r, background.g, background.b, 1.f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

  if (pixels.x > 0 && pixels.y > 0 && camera) {
    m.list.Clear();
    Collector collector{m.overlays};
    for (const auto& top : scene.Root().Children()) collector.Collect(*top, m.list);
    m.overlayCount = collector.used;
    const double now = scene.Time().TimeSinceStart();
    m.insets = SceneCamera::Insets(scene);
    if (m.insets.empty()) {
      m.DrawMain(*camera, m.list, pixels, camera->viewport != CameraViewport{}, static_cast<GLuint>(target), keepInsets,
                 settings_, now, stats_);
    } else {
      // The main camera leaves out what the insets show; each inset draws only its subject,
      // over a cleared part of the screen.
      const auto& insets = m.insets;
      Take(m.list, m.viewList, [&insets](Vec3 p) {
        for (const SceneCamera* inset : insets)
          if (inset->subject->Contains(p)) return false;
        return true;
      });
      m.DrawMain(*camera, m.viewList, pixels, true, static_cast<GLuint>(target), keepInsets, settings_, now, stats_);
      for (size_t i = 0; i < insets.size(); ++i) {
        const SceneCamera* inset = insets[i];
        const WorldBounds bounds = *inset->subject;
        Take(m.list, m.viewList, [&bounds](Vec3 p) { return bounds.Contains(p); });
        const Vec4 rect = SetViewport(*inset, pixels, true);
        if (m.pictures.size() <= i) m.pictures.push_back(std::make_unique<InsetPicture>());
        InsetPicture& picture = *m.pictures[i];
        const bool keep = keepInsets && m.DescribeWorld(*inset, m.viewList, rect, settings_, picture.Next());
        if (keep && picture.Reuse(static_cast<GLuint>(target), rect)) {
          ++stats_.insetsReused;
          continue;
        }
        glClearColor(inset->background.r, inset->background.g, inset->background.b, 1.f);
        glDepthMask(GL_TRUE);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        m.DrawWorld(*inset, m.viewList, false, settings_, now, stats_);
        if (keep)
          picture.Keep(static_cast<GLuint>(target), rect);
        else
          picture.Forget();
      }
    }
    glDisable(GL_SCISSOR_TEST);
    glViewport(0, 0, pixels.x, pixels.y);
  }

  m.ui.DrawScreen(scene, Vec2(pixels));
  stats_.uiQuads = m.ui.QuadCount();
  if (camera && pixels.x > 0 && pixels.y > 0)
    for (size_t i = 0; i < m.overlayCount; ++i) m.DrawLifted(m.overlays[i], *camera, pixels, settings_, stats_);
  stats_.drawCalls += m.quads.DrawCalls();
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  m.text.EndFrame();
  stats_.textEntries = m.text.EntryCount();
  stats_.textBytes = m.text.TextureBytes();
}

std::vector<uint8_t> Renderer::ReadPixels(Vec2i pixels) const {
  const auto w = static_cast<size_t>(std::max(pixels.x, 0));
  const auto h = static_cast<size_t>(std::max(pixels.y, 0));
  std::vector<uint8_t> bottomUp(w * h * 4);
  if (bottomUp.empty()) return bottomUp;
  glPixelStorei(GL_PACK_ALIGNMENT, 4);
  glPixelStorei(GL_PACK_ROW_LENGTH, 0);
  glFinish();
  glReadPixels(0, 0, pixels.x, pixels.y, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
  // GL rows start at the bottom; image files start at the top.
  std::vector<uint8_t> topDown(bottomUp.size());
  for (size_t y = 0; y < h; ++y)
    std::copy_n(bottomUp.data() + (h - 1 - y) * w * 4, w * 4, topDown.data() + y * w * 4);
  for (size_t i = 3; i < topDown.size(); i += 4) topDown[i] = 255;
  return topDown;
}

}  // namespace engine
