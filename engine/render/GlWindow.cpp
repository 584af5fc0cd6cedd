#include "engine/render/GlWindow.h"

#include <SDL.h>
#include "engine/render/Gl.h"

#include <cstdlib>
#include <cstring>

#if defined(__SANITIZE_ADDRESS__) && defined(__linux__)
#include <dlfcn.h>
#include <link.h>
#endif

namespace engine {

namespace {

bool IsInvisibleDriver(const std::string& name) { return name == "offscreen" || name == "dummy"; }

// A context of the given kind, or null (SDL's error says why).
SDL_GLContext TryContext(SDL_Window* window, bool es) {
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, es ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, es ? 0 : 3);
  return SDL_GL_CreateContext(window);
}

// Sanitizer builds keep the GL driver (and its vendor library) loaded until the process
// ends: Mesa's libraries leave a few bytes behind when unloaded, which the leak checker, no longer able to name the
// unloaded module, would report as a leak of ours.
void PinGlDriver() {
#if defined(__SANITIZE_ADDRESS__) && defined(__linux__)
  dl_iterate_phdr(
      [](dl_phdr_info* info, size_t, void*) {
        const char* name = info->dlpi_name;
        if (name && (std::strstr(name, "_dri.so") || std::strstr(name, "libEGL_") || std::strstr(name, "libGLX_")))
          dlopen(name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
        return 0;
      },
      nullptr);
#endif
}

}  // namespace

GlWindow::~GlWindow() { Close(); }

void GlWindow::Close() {
  if (context_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
  if (window_) SDL_DestroyWindow(window_);
  if (videoInit_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
  context_ = nullptr;
  window_ = nullptr;
  videoInit_ = false;
}

bool GlWindow::Open(const GlWindowOptions& options, std::string& error) {
  Close();
  // Touch arrives as touch events; the mouse events SDL would also make of it are dropped by
  // the input code, so a finger is never counted twice.
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  // Going to the background must not end the program: it pauses and saves.
  SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
  const char* asked = std::getenv("SDL_VIDEODRIVER");
  const bool driverAsked = asked && *asked;
#if defined(__linux__) && !defined(__ANDROID__)
  // A desktop without a display server: say so at once rather than let SDL probe every
  // driver (and the Wayland library complain on stderr); runs that end by themselves get
  // the offscreen driver straight away.
  const char* display = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  if (!driverAsked && !(display && *display) && !(wayland && *wayland)) {
    if (!options.allowInvisible) {
      error = "no display: neither DISPLAY nor WAYLAND_DISPLAY is set";
      return false;
    }
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
  }
#endif
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    error = std::string("no display: the video system could not start (") + SDL_GetError() + ")";
    return false;
  }
  videoInit_ = true;
  driver_ = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
  if (IsInvisibleDriver(driver_) && !options.allowInvisible && !driverAsked) {
    const char* x11 = std::getenv("DISPLAY");
    error = std::string("no display: no window can be shown") +
            (x11 && *x11 ? std::string(" (the display server at DISPLAY=") + x11 + " cannot be reached)"
                         : std::string(" (no display server found)"));
    Close();
    return false;
  }

  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
  Uint32 flags = SDL_WINDOW_OPENGL;
  if (options.highDpi) flags |= SDL_WINDOW_ALLOW_HIGHDPI;
  if (options.resizable) flags |= SDL_WINDOW_RESIZABLE;
  window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.size.x,
                             options.size.y, flags);
  if (!window_) {
    error = std::string("no window: ") + SDL_GetError();
    Close();
    return false;
  }
  PinGlDriver();
  // ROADMERGE_GL=es asks for OpenGL ES first, as a phone would have: the same shaders and
  // code paths can then be checked on a desktop.
  const char* api = std::getenv("ROADMERGE_GL");
#ifdef __EMSCRIPTEN__
  const bool esFirst = true;  // WebGL2 is OpenGL ES 3.0
  (void)api;
#else
  const bool esFirst = api && std::strcmp(api, "es") == 0;
#endif
  SDL_GLContext ctx = TryContext(window_, esFirst);
  std::string coreError = ctx ? "" : SDL_GetError();
  if (!ctx) ctx = TryContext(window_, !esFirst);
  PinGlDriver();  // some drivers load only now
  if (!ctx) {
    error = "no OpenGL 3.3 context: " + coreError + " (OpenGL ES 3.0 neither: " + SDL_GetError() + ")";
    Close();
    return false;
  }
  context_ = ctx;
  SDL_GL_MakeCurrent(window_, ctx);
  const int version = GlVersion();
  const bool desktop = GlIsDesktop();
  if ((desktop && version < 33) || (!desktop && version < 30)) {
    error = "no OpenGL 3.3 context: the driver offers only " + std::string(desktop ? "OpenGL " : "OpenGL ES ") +
            std::to_string(version / 10) + "." + std::to_string(version % 10);
    Close();
    return false;
  }
  const auto str = [](GLenum e) {
    const auto* s = reinterpret_cast<const char*>(glGetString(e));
    return std::string(s ? s : "?");
  };
  // An ES version string names its API already ("OpenGL ES 3.2 Mesa ...").
  description_ = std::string(desktop ? "OpenGL " : "") + str(GL_VERSION) + ", " + str(GL_RENDERER);
  return true;
}

Vec2i GlWindow::DrawableSize() const {
  int w = 0, h = 0;
  if (window_) SDL_GL_GetDrawableSize(window_, &w, &h);
  return {w, h};
}

Vec2i GlWindow::WindowSize() const {
  int w = 0, h = 0;
  if (window_) SDL_GetWindowSize(window_, &w, &h);
  return {w, h};
}

void GlWindow::Swap() {
  if (!window_) return;
  // An offscreen window is an EGL pbuffer, whose swap does nothing: the frame is finished
  // here as a real swap would, or the driver would keep frames (and their memory) queued.
  if (IsInvisibleDriver(driver_)) glFinish();
  SDL_GL_SwapWindow(window_);
}

void GlWindow::SetVsync(bool on) {
  // Adaptive sync first; plain vsync where that is not offered.
  if (on && SDL_GL_SetSwapInterval(-1) == 0) return;
  SDL_GL_SetSwapInterval(on ? 1 : 0);
}

}  // namespace engine
