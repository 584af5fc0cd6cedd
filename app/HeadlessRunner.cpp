#include "app/HeadlessRunner.h"

#include "app/GameSession.h"
#include "engine/core/Log.h"

#include <chrono>
#include <csignal>
#include <cstdio>
#include <exception>
#include <string>

namespace app {
namespace {

volatile std::sig_atomic_t gStopSignal = 0;

extern "C" void OnStopSignal(int signal) { gStopSignal = signal; }

// Installed for the run only, so that a signal ends it the normal way (quit step, flush,
// summary) instead of killing the process with the frame's changes in memory.
class StopSignals {
 public:
  StopSignals() {
    gStopSignal = 0;
    previousInt_ = std::signal(SIGINT, OnStopSignal);
    previousTerm_ = std::signal(SIGTERM, OnStopSignal);
  }
  ~StopSignals() {
    std::signal(SIGINT, previousInt_);
    std::signal(SIGTERM, previousTerm_);
  }
  StopSignals(const StopSignals&) = delete;
  StopSignals& operator=(const StopSignals&) = delete;

 private:
  void (*previousInt_)(int);
  void (*previousTerm_)(int);
};

}  // namespace

int RunHeadless(const AppOptions& options) {
  using Clock = std::chrono::steady_clock;
  constexpr float kFrame = 1.f / 60.f;
  StopSignals signals;
  const auto start = Clock::now();
  std::unique_ptr<GameSession> session;
  try {
    session = std::make_unique<GameSession>(options);
  } catch (const std::exception& e) {
    engine::Log::Error(std::string("roadmerge: ") + e.what());
    return 1;
  }
  const auto built = Clock::now();
  bool first = true;
  while (!session->Done() && gStopSignal == 0) {
    session->Frame(kFrame);
    if (first) {
      first = false;
      const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
      const double buildMs = std::chrono::duration<double, std::milli>(built - start).count();
      engine::Log::Info("roadmerge: start-up " + std::to_string(buildMs) + " ms, first frame done at " +
                        std::to_string(ms) + " ms");
    }
  }
  session->Finish();
  const double wall = std::chrono::duration<double>(Clock::now() - start).count();
  const std::string summary = session->Summary(wall);
  std::fwrite(summary.data(), 1, summary.size(), stdout);
  std::fputc('\n', stdout);
  std::fflush(stdout);
  return gStopSignal != 0 ? 128 + static_cast<int>(gStopSignal) : 0;
}

}  // namespace app
