#include "app/web/WebFrameLoop.h"

#include "app/GameSession.h"
#include "app/window/WindowSound.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/platform/PreferenceStore.h"
#include "engine/render/GlWindow.h"
#include "engine/render/Renderer.h"
#include "engine/render/SdlInput.h"
#include "game/player/InputCatcher.h"
#include "persistent_storage/Json.h"
#include "scenes/GameSceneProbe.h"

#include <SDL.h>
#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <stdexcept>
#include <utility>

// clang-format off
EM_JS(void, roadmerge_show_problem, (const char* text), {
  if (Module.showProblem) Module.showProblem(UTF8ToString(text));
});
// The start's steps on the page's timeline (bench/web/page.mjs reads them): where a load's
// time goes.
EM_JS(void, roadmerge_mark, (const char* name), {
  if (typeof performance === 'object' && performance.mark) performance.mark('roadmerge:' + UTF8ToString(name));
});
// clang-format on

namespace app {
namespace {

constexpr const char* kCanvas = "#canvas";

std::unique_ptr<WebFrameLoop> gLoop;

engine::Vec2i CanvasCssSize() {
  double w = 0, h = 0;
  emscripten_get_element_css_size(kCanvas, &w, &h);
  return {std::max(1, static_cast<int>(std::lround(w))), std::max(1, static_cast<int>(std::lround(h)))};
}

// The canvas's backing store: the device's pixels, capped where the eye cannot tell. Beyond
// 2 pixels per CSS pixel a phone's screen shows no sharper text or edges at arm's length, and
// every pixel costs the rasteriser (a phone of 390x844 at 3x has 2.25 times the pixels of 2x);
// a large screen is held to a budget of pixels, though never under one per CSS pixel.
constexpr double kMaxPixelsPerCssPixel = 2.0;
constexpr double kPixelBudget = 1.6e6;

engine::Vec2i BackingSize(engine::Vec2i css) {
  const double ratio = emscripten_get_device_pixel_ratio();
  const double area = static_cast<double>(css.x) * static_cast<double>(css.y);
  double scale = std::min(ratio, kMaxPixelsPerCssPixel);
  if (area * scale * scale > kPixelBudget) scale = std::max(std::min(ratio, 1.0), std::sqrt(kPixelBudget / area));
  return {std::max(1, static_cast<int>(std::floor(css.x * scale))), std::max(1, static_cast<int>(std::floor(css.y * scale)))};
}

[[noreturn]] void Fail(const std::string& what) {
  roadmerge_show_problem(what.c_str());
  throw std::runtime_error(what);
}

}  // namespace

WebFrameLoop* WebFrameLoop::Current() { return gLoop.get(); }

WebFrameLoop::~WebFrameLoop() = default;

void WebFrameLoop::Start(const AppOptions& options, const std::string& fontDir) {
  roadmerge_mark("main");
  std::unique_ptr<WebFrameLoop> loop(new WebFrameLoop());
  loop->options_ = options;

  // The game first, then its window: the game's start needs no graphics, and the browser's
  // graphics may still be starting (the page asked for them on a worker beside the download),
  // so the window's context waits the less the later it is asked for.
  try {
    // Faulty sound assets stop the start like faulty configuration, as in the window.
    loop->audio_ = Plugins::Code::Audio::AudioAssets::Load(options.assetsDir);
    roadmerge_mark("sound-assets");
    loop->session_ = std::make_unique<GameSession>(options, &loop->audio_.cues);
    roadmerge_mark("game");
  } catch (const std::exception& e) {
    Fail(e.what());
  }

  engine::GlWindowOptions windowOptions;
  // The canvas follows the page's size, set by FitCanvas; SDL's own resizing stays out. The
  // window's size is the canvas's backing store (BackingSize), which the page's style
  // stretches over the CSS size: SDL then scales the pointer into those pixels.
  windowOptions.resizable = false;
  windowOptions.highDpi = false;
  windowOptions.size = BackingSize(CanvasCssSize());
  loop->window_ = std::make_unique<engine::GlWindow>();
  std::string error;
  if (!loop->window_->Open(windowOptions, error)) {
    // The detail (a GL error name) helps nobody holding a phone; the console keeps it.
    engine::Log::Error("web: no WebGL 2 context: " + error);
    Fail("this browser could not start WebGL 2 graphics, which the game needs. Turn on hardware "
         "acceleration (graphics) in the browser's settings, update the browser, or open the page in "
         "another, current browser.");
  }
  roadmerge_mark("window");
  loop->renderer_ = std::make_unique<engine::Renderer>();
  if (!loop->renderer_->Init(fontDir, error)) Fail("the game cannot draw (" + error + ")");
  roadmerge_mark("renderer");
  loop->input_ = std::make_unique<engine::SdlInput>(loop->window_->Sdl());
  loop->FitCanvas();
  engine::Log::Info("web: " + loop->window_->Description());

  emscripten_set_resize_callback(
      EMSCRIPTEN_EVENT_TARGET_WINDOW, loop.get(), 1,
      [](int, const EmscriptenUiEvent*, void* self) -> EM_BOOL {
        auto* loop = static_cast<WebFrameLoop*>(self);
        if (loop->FitCanvas()) loop->redraw_ = true;
        return 0;
      });
  emscripten_set_visibilitychange_callback(
      loop.get(), 1, [](int, const EmscriptenVisibilityChangeEvent* e, void* self) -> EM_BOOL {
        static_cast<WebFrameLoop*>(self)->SetHidden(e->hidden != 0);
        return 0;
      });
  // Closing the tab or leaving the page: whatever is still waiting for a retry gets its try
  // (not after the game went to another tab: this one's state is stale then).
  emscripten_set_beforeunload_callback(loop.get(), [](int, const void*, void* self) -> const char* {
    auto* loop = static_cast<WebFrameLoop*>(self);
    if (!loop->handedOver_) loop->session_->Store().Flush();
    return nullptr;
  });

  gLoop = std::move(loop);
  // 0 frames per second asks for the browser's animation frames: one step per display
  // refresh, none while the tab is hidden. Not simulating an endless loop lets main() return.
  emscripten_set_main_loop_arg([](void* self) { static_cast<WebFrameLoop*>(self)->Step(); }, gLoop.get(), 0, 0);
}

bool WebFrameLoop::FitCanvas() {
  // The canvas's CSS size is the screen's (the page pins it to the viewport); its pixels
  // follow it and the device pixel ratio (rotation, zoom, another screen).
  const engine::Vec2i backing = BackingSize(CanvasCssSize());
  bool changed = false;
  if (backing != window_->WindowSize()) {
    SDL_SetWindowSize(window_->Sdl(), backing.x, backing.y);
    changed = true;
  }
  const engine::Vec2i pixels = window_->DrawableSize();
  // The same layout path as the window program's: the scene learns its screen size.
  if (pixels.x > 0 && pixels.y > 0 && engine::Vec2(pixels) != session_->Scene().ScreenSize()) {
    session_->Scene().SetScreenSize(engine::Vec2(pixels));
    changed = true;
  }
  return changed;
}

void WebFrameLoop::StartSound() {
  sound_ = std::make_unique<WindowSound>();
  sound_->Start(session_->Scene(), audio_);
  // The page resumes the output on this same touch's release, where browsers that want a
  // gesture for it (phones) allow it.
}

void WebFrameLoop::SetHidden(bool hidden) {
  if (sound_) sound_->Pause(hidden);
  if (hidden && !paused_) {
    paused_ = true;
    session_->Store().Flush();
    engine::Log::Info("web: paused in the background");
  } else if (!hidden && paused_) {
    paused_ = false;
    lastMs_ = 0.0;  // the time away is not game time
    clock_.Reset();
    session_->ComeBack();  // but it earns: welcome back
    engine::Log::Info("web: resumed");
  }
}

void WebFrameLoop::Step() {
  engine::Scene& scene = session_->Scene();
  engine::SdlInput::Result events;
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    if (!sound_ && (e.type == SDL_FINGERDOWN || e.type == SDL_MOUSEBUTTONDOWN || e.type == SDL_KEYDOWN)) StartSound();
    input_->Handle(e, scene, events);
  }
  // A page cannot quit: Esc and the like only make sure the progress is stored.
  if (events.quit) session_->Store().Flush();
  if (paused_) return;
  // A resized canvas has lost its picture: it is drawn again even without a step.
  const bool resized = FitCanvas() || std::exchange(redraw_, false);

  // The game steps at the fixed 1/60 s as the display's time earns them; a display frame that
  // earned none (a 120 Hz screen every other frame) draws nothing, and the browser keeps
  // showing the last picture.
  const double now = emscripten_get_now();
  int steps = lastMs_ > 0.0 ? clock_.StepsFor((now - lastMs_) / 1000.0) : 1;
  lastMs_ = now;
  for (int i = 0; i < steps; ++i) session_->Frame(static_cast<float>(FixedStep::kStepSeconds));
  if (shown_ == 0) roadmerge_mark("first-step");
  if (steps > 0 || resized || shown_ == 0) {
    renderer_->Render(scene, window_->DrawableSize());
    ++shown_;
  }
  input_->SyncTextInput(scene);
  if (firstFrameMs_ == 0.0 && session_->Frames() >= 1) {
    // Milliseconds since the page started loading, for the load-time measurement.
    firstFrameMs_ = emscripten_get_now();
    roadmerge_mark("first-frame");
    engine::Log::Info("web: first frame shown " + std::to_string(firstFrameMs_ / 1000.0) + " s after the page started");
  }
}

bool WebFrameLoop::HandOver() {
  if (handedOver_) return true;
  handedOver_ = true;
  // The other tab reads the save once this returns: everything this one has goes in first,
  // then it neither steps nor writes again.
  session_->Store().Flush();
  const bool saved = session_->Store().UnsavedKeys().empty();
  emscripten_cancel_main_loop();
  if (sound_) sound_->Pause(true);
  engine::Log::Info(std::string("web: handed the game over to another tab") +
                    (saved ? "" : " (the newest progress could not be saved)"));
  return saved;
}

std::string WebFrameLoop::Status() {
  using PersistentStorage::Json;
  Json out = Json::parse(session_->Summary(emscripten_get_now() / 1000.0));
  out["firstFrameMs"] = firstFrameMs_;
  out["paused"] = paused_;
  out["framesShown"] = shown_;
  out["keepingProgress"] = session_->Store().IsKeepingProgress();
  out["timeScale"] = session_->Scene().Time().TimeScale();
  out["handedOver"] = handedOver_;
  out["audioFramesMixed"] = sound_ ? sound_->MixedFrames() : 0;
  const engine::Vec2i pixels = window_->DrawableSize();
  const engine::Vec2i css = CanvasCssSize();
  out["canvasPixels"] = {pixels.x, pixels.y};
  out["canvasCss"] = {css.x, css.y};
  // Scene pixels (origin bottom-left) to the page's CSS pixels (origin top-left).
  const auto toCss = [&](std::optional<engine::Vec2> p) -> Json {
    if (!p) return nullptr;
    const float sx = static_cast<float>(css.x) / static_cast<float>(std::max(1, pixels.x));
    const float sy = static_cast<float>(css.y) / static_cast<float>(std::max(1, pixels.y));
    return Json::array({p->x * sx, (static_cast<float>(pixels.y) - p->y) * sy});
  };
  if (scenes::GameSceneProbe* probe = session_->Probe()) {
    if (auto* catcher = probe->InputCatcher()) out["tapBonus"] = catcher->Bonus();
    out["tapPoint"] = toCss(probe->TapPoint());
    out["buyPoint"] = toCss(probe->BuyPoint());
    out["buyInteractable"] = probe->BuyInteractable();
    // The income bonus: the one choice that changes nothing on the board.
    out["bonusPoint"] = probe->BonusButtonsReady() ? toCss(probe->BonusPoint(scenes::BonusKind::Income)) : Json(nullptr);
    // Where the workshop is: every open cell of the board and the box, to see them on screen.
    Json cells = Json::array();
    for (const engine::Vec2i& cell : probe->Cells()) cells.push_back(toCss(probe->CellPoint(cell.x, cell.y)));
    out["cellPoints"] = cells;
    out["boxPoint"] = toCss(probe->BoxPoint());
  }
  return out.dump();
}

}  // namespace app

// The page's read-only view of the game (tests, tools): Module.ccall('roadmerge_status', 'string').
extern "C" EMSCRIPTEN_KEEPALIVE const char* roadmerge_status() {
  static std::string text;
  app::WebFrameLoop* loop = app::WebFrameLoop::Current();
  text = loop ? loop->Status() : std::string("null");
  return text.c_str();
}

// The page's hand-over to another tab of the same save (roadmerge.html): saves, stops, and
// says whether everything reached the storage.
extern "C" EMSCRIPTEN_KEEPALIVE int roadmerge_hand_over() {
  app::WebFrameLoop* loop = app::WebFrameLoop::Current();
  return loop ? (loop->HandOver() ? 1 : 0) : 1;
}
