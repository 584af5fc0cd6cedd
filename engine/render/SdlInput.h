// Turns a window's SDL events into the engine's input: mouse and touch become pointer
// presses, moves and releases (pixels, origin bottom-left); of several fingers on the screen
// the first one drives, and the others are ignored until it lifts (a palm or a second thumb
// must not cancel a drag or tap twice). Typed text goes to the focused
// text field, Q W E R to the keyboard service. Reports what the loop must act on: quitting,
// going to the background and coming back, a changed drawable size.
#pragma once

#include "engine/core/Math.h"

#include <SDL.h>

#include <cstdint>
#include <optional>

namespace engine {

class Scene;

class SdlInput {
 public:
  struct Result {
    bool quit = false;        // Esc, the window closed, the system ends the app
    bool background = false;  // minimised, hidden or sent to the background
    bool foreground = false;  // back from that
    bool resized = false;
  };

  // Text input starts closed (SDL opens it by default on desktops).
  explicit SdlInput(SDL_Window* window);

  // Handles one event for `scene`; the result is or-ed into `result`.
  void Handle(const SDL_Event& event, Scene& scene, Result& result);
  // Keeps the platform's text input (a phone's on-screen keyboard) open while a field edits.
  void SyncTextInput(Scene& scene);

 private:
  Vec2 FromWindowPoint(int x, int y) const;
  Vec2 FromTouch(float x, float y) const;

  SDL_Window* window_;
  bool mouseDown_ = false;
  std::optional<SDL_FingerID> drivingFinger_;  // the finger that is down and drives
  int fingerPointer_ = 0;                      // its pointer id
  int nextPointer_ = 1;                        // 0 is the mouse
  bool textInput_ = false;
};

}  // namespace engine
