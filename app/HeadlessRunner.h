// Runs the game without a window: a fixed 1/60 s frame for --frames N frames (or until the
// script quits, or SIGINT / SIGTERM, after which the frame under way is finished), then the
// application-quit step, the store's flush and one JSON summary line on stdout.
#pragma once

#include "app/AppOptions.h"

namespace app {

// Returns the process exit code: 0 after a complete run, 128 + the signal after a run ended
// by SIGINT or SIGTERM (summary printed all the same), 1 when the scene cannot be built.
int RunHeadless(const AppOptions& options);

}  // namespace app
