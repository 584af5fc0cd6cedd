/*
 * Routes each SDL event through one switch: positions become drawable pixels and go to the scene's
 * PointerRouter, keys go to the router and the Keyboard service, and window or app changes set
 * flags in the caller's Result. Between events it remembers whether the left button is down, which
 * finger drives and under what pointer id, so moves and releases without an accepted press are
 * dropped. SyncTextInput works apart from the events and has to be called again whenever the
 * focused field may have changed.
 */
#include "engine/render/SdlInput.h"

#include "engine/core/Scene.h"
#include "engine/platform/Keyboard.h"
#include "engine/ui/PointerRouter.h"

namespace engine {

// Stopping here makes SDL agree with textInput_, which starts false; otherwise SyncTextInput would
// see no change and leave input open with no field focused.
SdlInput::SdlInput(SDL_Window* window) : window_(window) { SDL_StopTextInput(); }

Vec2 SdlInput::FromWindowPoint(int x, int y) const {
  // Window points to drawable pixels (they differ on high-DPI screens), then y up.
  int ww = 0, wh = 0, dw = 0, dh = 0;
  SDL_GetWindowSize(window_, &ww, &wh);
  SDL_GL_GetDrawableSize(window_, &dw, &dh);
  // A window reported with zero size falls back to scale 1 instead of dividing by zero.
  const float sx = ww > 0 ? static_cast<float>(dw) / static_cast<float>(ww) : 1.f;
  const float sy = wh > 0 ? static_cast<float>(dh) / static_cast<float>(wh) : 1.f;
  // The half aims at the centre of the window point. With an 800x600 window on a 1600x1200
  // drawable both scales are 2, so point (10, 0) becomes (21, 1199).
  return {(static_cast<float>(x) + 0.5f) * sx, static_cast<float>(dh) - (static_cast<float>(y) + 0.5f) * sy};
}

Vec2 SdlInput::FromTouch(float x, float y) const {
  int dw = 0, dh = 0;
  SDL_GL_GetDrawableSize(window_, &dw, &dh);
  // SDL gives finger positions as fractions of the window with y down, so no point scale is
  // needed: y 0.25 on a 1200 pixel high drawable becomes 900.
  return {x * static_cast<float>(dw), (1.f - y) * static_cast<float>(dh)};
}

void SdlInput::Handle(const SDL_Event& e, Scene& scene, Result& result) {
  auto& router = scene.Service<PointerRouter>();
  auto& keyboard = scene.Service<Keyboard>();
  switch (e.type) {
    case SDL_QUIT:
    case SDL_APP_TERMINATING:
      result.quit = true;
      break;
    case SDL_APP_WILLENTERBACKGROUND:
    case SDL_APP_DIDENTERBACKGROUND:
      result.background = true;
      break;
    case SDL_APP_DIDENTERFOREGROUND:
      result.foreground = true;
      break;
    case SDL_WINDOWEVENT:
      switch (e.window.event) {
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_HIDDEN:
          result.background = true;
          break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_MAXIMIZED:
          result.foreground = true;
          break;
        // SDL can send both events for one resize; setting the flag twice does no harm.
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_RESIZED:
          result.resized = true;
          break;
        case SDL_WINDOWEVENT_CLOSE:
          result.quit = true;
          break;
        default:
          break;
      }
      break;
    case SDL_MOUSEBUTTONDOWN:
      // Touches arrive as finger events; SDL's mouse copies of them would press twice.
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
      mouseDown_ = true;
      router.PointerDown(FromWindowPoint(e.button.x, e.button.y), 0);
      break;
    case SDL_MOUSEMOTION:
      // Hovering is not reported: the router hears of mouse moves only during a left press.
      if (e.motion.which == SDL_TOUCH_MOUSEID || !mouseDown_) break;
      router.PointerMove(FromWindowPoint(e.motion.x, e.motion.y), 0);
      break;
    case SDL_MOUSEBUTTONUP:
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || !mouseDown_) break;
      mouseDown_ = false;
      router.PointerUp(FromWindowPoint(e.button.x, e.button.y), 0);
      break;
    case SDL_FINGERDOWN:
      if (drivingFinger_) break;
      drivingFinger_ = e.tfinger.fingerId;
      // A fresh id for each accepted touch keeps successive touches apart: the first is 1, the
      // next 2.
      fingerPointer_ = nextPointer_++;
      router.PointerDown(FromTouch(e.tfinger.x, e.tfinger.y), fingerPointer_);
      break;
    case SDL_FINGERMOTION:
      // An empty optional equals no finger id, so this also rejects motion when nothing drives.
      if (drivingFinger_ == e.tfinger.fingerId)
        router.PointerMove(FromTouch(e.tfinger.x, e.tfinger.y), fingerPointer_);
      break;
    case SDL_FINGERUP:
      if (drivingFinger_ == e.tfinger.fingerId) {
        router.PointerUp(FromTouch(e.tfinger.x, e.tfinger.y), fingerPointer_);
        // A finger ignored earlier does not take over now; it has to lift and press again.
        drivingFinger_.reset();
      }
      break;
    case SDL_TEXTINPUT:
      // The router applies text in order with the presses queued before it, so a click on
      // a field and the typing after it in one frame both land.
      router.TypeText(e.text.text);
      break;
    case SDL_KEYDOWN: {
      const SDL_Keycode key = e.key.keysym.sym;
      const bool editing = router.FocusedField() != nullptr;
      if (key == SDLK_ESCAPE) {
        result.quit = true;
      } else if (key == SDLK_BACKSPACE) {
        // Backspace and Return skip the repeat check below, so holding Backspace keeps deleting.
        router.Backspace();
        keyboard.Press(Key::Backspace);
      } else if (key == SDLK_RETURN || key == SDLK_KP_ENTER) {
        router.Submit();
        keyboard.Press(Key::Return);
      } else if (!editing && !e.key.repeat) {
        // Letters typed into a field are text, not the debug time-scale keys.
        switch (key) {
          case SDLK_q: keyboard.Press(Key::Q); break;
          case SDLK_w: keyboard.Press(Key::W); break;
          case SDLK_e: keyboard.Press(Key::E); break;
          case SDLK_r: keyboard.Press(Key::R); break;
          case SDLK_SPACE: keyboard.Press(Key::Space); break;
          default: break;
        }
      }
      break;
    }
    default:
      break;
  }
}

void SdlInput::SyncTextInput(Scene& scene) {
  const bool want = scene.Service<PointerRouter>().FocusedField() != nullptr;
  // Acting on changes alone avoids restarting text input at every call.
  if (want == textInput_) return;
  textInput_ = want;
  if (want)
    SDL_StartTextInput();
  else
    SDL_StopTextInput();
}

}  // namespace engine
