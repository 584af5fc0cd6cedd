// The exit codes of roadmerge, for scripts and CI that run it.
#pragma once

namespace app {

inline constexpr int kExitOk = 0;
inline constexpr int kExitStartFailed = 1;     // assets, the save (in use, unwritable) or the scene
inline constexpr int kExitBadCommandLine = 2;  // or a script that does not parse
inline constexpr int kExitNoWindow = 3;
inline constexpr int kExitNotSaved = 4;        // the run ended, but its progress is not all on disk
// A run ended by a stop signal (SIGINT, SIGTERM, SIGHUP, SIGQUIT) exits with 128 + the signal,
// after the quit step, unless its progress could not be saved.
inline constexpr int ExitForSignal(int signal) { return 128 + signal; }

}  // namespace app
