// Turns the signals that ask a program to end (SIGINT, SIGTERM, SIGHUP when the terminal
// goes, SIGQUIT) into a flag the frame loop reads, so that the run ends the normal way: the
// frame under way finishes, the quit step runs, the store is flushed. Installed for the
// run's lifetime; the previous handlers come back after it.
#pragma once

#include <csignal>

namespace app {

class StopSignals {
 public:
  StopSignals();
  ~StopSignals();
  StopSignals(const StopSignals&) = delete;
  StopSignals& operator=(const StopSignals&) = delete;

  // The signal that asked to stop, or 0.
  static int Received();

 private:
  static constexpr int kSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};
  struct sigaction previous_[sizeof kSignals / sizeof kSignals[0]];
};

}  // namespace app
