/*
 * Each stop signal only sets a process-wide flag that the constructor clears and Received() polls;
 * the destructor restores the saved handlers.
 */
#include "app/StopSignals.h"

namespace app {
namespace {

volatile std::sig_atomic_t gStopSignal = 0;

extern "C" void OnStopSignal(int signal) { gStopSignal = signal; }

}  // namespace

StopSignals::StopSignals() {
  // Cleared before the handlers go in, so a signal arriving during installation is kept.
  gStopSignal = 0;
  struct sigaction action {};
  action.sa_handler = OnStopSignal;
  sigemptyset(&action.sa_mask);
  for (size_t i = 0; i < sizeof kSignals / sizeof kSignals[0]; ++i) sigaction(kSignals[i], &action, &previous_[i]);
}

StopSignals::~StopSignals() {
  // previous_ is indexed like kSignals, so each signal regains its own earlier action.
  for (size_t i = 0; i < sizeof kSignals / sizeof kSignals[0]; ++i) sigaction(kSignals[i], &previous_[i], nullptr);
}

int StopSignals::Received() { return gStopSignal; }

}  // namespace app
