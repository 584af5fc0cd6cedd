// Runs the game without a window: a fixed 1/60 s frame for --frames N frames (or until the
// script quits, or a stop signal, after which the frame under way is finished), then the
// application-quit step, the store's flush and one JSON summary line on stdout.
#pragma once

#include "app/AppOptions.h"

namespace app {

// Returns the process exit code (ExitCodes.h): 0 after a complete run, 128 + the signal after
// a run ended by a stop signal (summary printed all the same), 4 when the progress could not
// all be saved (summary printed, saying so), 1 when the run cannot start.
int RunHeadless(const AppOptions& options);

}  // namespace app
