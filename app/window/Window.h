// The window program: a GameSession played in an SDL window, drawn by the engine's renderer
// every frame, with mouse, touch and keyboard input, pausing (and saving) in the background.
// RunWindow (declared in app/AppOptions.h) is its entry point.
#pragma once

#include "app/AppOptions.h"

#include <string>

namespace app {

// The message for a window that cannot be had: what is missing and how to play headless.
std::string WindowUnavailableMessage(const std::string& missing);

}  // namespace app
