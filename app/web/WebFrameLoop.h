// The browser's frame loop around one game session: WebGL2 on the page's canvas, touch and
// mouse through the window program's SDL input, the canvas kept at the screen's size (at most 2
// device pixels per CSS pixel, within a pixel budget; rotation), and the page's visibility as the background step: hidden pauses the game
// and its sound and flushes the store; shown resumes without counting the time away. The
// sound opens at the first touch or click, since browsers let a page play only after one.
#pragma once

#include "app/AppOptions.h"
#include "app/FixedStep.h"
#include "game/audio/AudioAssets.h"

#include <cstdint>
#include <memory>
#include <string>

namespace engine {
class GlWindow;
class Renderer;
class SdlInput;
}  // namespace engine

namespace app {

class GameSession;
class WindowSound;

class WebFrameLoop {
 public:
  // Opens the canvas and the game and hands the loop to the browser (one step per animation
  // frame); returns at once, the page keeps running. Shows what failed on the page and throws
  // std::runtime_error when the game cannot start.
  static void Start(const AppOptions& options, const std::string& fontDir);
  // The running loop, or null before Start().
  static WebFrameLoop* Current();

  ~WebFrameLoop();

  // One JSON object of what the game shows now (the run summary, the tap bonus, where the
  // road and the buy button are in CSS pixels), for the page's tests and tools.
  std::string Status();
  // Another tab takes this save over: flushes the store, stops stepping and drawing for good
  // (the page then writes nothing more either). False when the newest progress could not be
  // written first.
  bool HandOver();

 private:
  WebFrameLoop() = default;
  void Step();
  bool FitCanvas();  // true when the canvas changed size
  void SetHidden(bool hidden);
  void StartSound();

  AppOptions options_;
  std::unique_ptr<engine::GlWindow> window_;
  std::unique_ptr<engine::Renderer> renderer_;
  std::unique_ptr<GameSession> session_;
  std::unique_ptr<engine::SdlInput> input_;
  Plugins::Code::Audio::AudioAssets audio_;
  std::unique_ptr<WindowSound> sound_;  // null until the first touch
  FixedStep clock_;
  double lastMs_ = 0.0;
  int64_t shown_ = 0;     // pictures drawn
  bool redraw_ = false;   // the canvas was resized between two display frames
  double firstFrameMs_ = 0.0;
  bool paused_ = false;
  bool handedOver_ = false;
};

}  // namespace app
