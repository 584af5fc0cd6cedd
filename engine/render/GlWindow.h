// The platform window the renderer draws into: SDL video, a resizable high-DPI window and an
// OpenGL 3.3 core context (OpenGL ES 3.0 when no core context can be had, or first when
// ROADMERGE_GL=es). Opening fails with a message that says what is missing (no display, no
// GL 3.3), never with a crash.
#pragma once

#include "engine/core/Math.h"

#include <string>

struct SDL_Window;

namespace engine {

struct GlWindowOptions {
  std::string title = "roadmerge";
  Vec2i size{540, 960};  // window points
  bool resizable = true;
  // Accept SDL's invisible drivers (offscreen, dummy) when SDL picks one by itself because
  // there is no display: right for screenshots and tests, wrong for a player, who would see
  // nothing. Asking for one with SDL_VIDEODRIVER is always accepted.
  bool allowInvisible = false;
  // Framebuffer pixels beyond the window's points on a high-DPI screen. Off, the window's
  // size is its framebuffer's, and its owner picks how many pixels that is.
  bool highDpi = true;
};

class GlWindow {
 public:
  GlWindow() = default;
  ~GlWindow();
  GlWindow(const GlWindow&) = delete;
  GlWindow& operator=(const GlWindow&) = delete;

  bool Open(const GlWindowOptions& options, std::string& error);
  bool IsOpen() const { return window_ != nullptr; }

  // Framebuffer pixels (more than the window's points on a high-DPI screen).
  Vec2i DrawableSize() const;
  Vec2i WindowSize() const;
  void Swap();
  // Waits for the display's refresh on Swap when true (where the driver can).
  void SetVsync(bool on);

  SDL_Window* Sdl() const { return window_; }
  const std::string& Driver() const { return driver_; }
  // "OpenGL 4.5 (Core Profile) Mesa ..., llvmpipe" and the like.
  const std::string& Description() const { return description_; }

 private:
  void Close();
  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;
  bool videoInit_ = false;
  std::string driver_;
  std::string description_;
};

}  // namespace engine
