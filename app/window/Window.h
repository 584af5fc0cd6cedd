// The window program: a GameSession played in an SDL window, drawn by the engine's renderer
// every frame, with mouse, touch and keyboard input, pausing (and saving) in the background.
// RunWindow (declared in app/AppOptions.h) is its entry point. The window opens at 540 x 960
// points (portrait) and can be resized; ROADMERGE_WINDOW_SIZE=WIDTHxHEIGHT opens it at
// another size, to look at other screen shapes.
#pragma once

#include "app/AppOptions.h"

#include <string>

namespace app {

// The message for a window that cannot be had: what is missing and how to play headless.
std::string WindowUnavailableMessage(const std::string& missing);

}  // namespace app
