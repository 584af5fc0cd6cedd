/*
 * Steps one GameSession at a fixed rate until it is done or a stop signal arrives, then finishes
 * it, prints its summary and turns the outcome into an exit code. Finish must come before Summary,
 * which reports what the store holds after the quit step.
 */
#include "app/HeadlessRunner.h"

#include "app/ExitCodes.h"
#include "app/GameSession.h"
#include "app/StopSignals.h"
#include "engine/core/Log.h"

#include <chrono>
#include <cstdio>
#include <exception>
#include <string>

namespace app {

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
    return kExitStartFailed;
  }
  const auto built = Clock::now();
  bool first = true;
  // Both conditions are tested between frames, so a frame that has begun runs to its end. A budget
  // of 0 frames skips the loop.
  while (!session->Done() && StopSignals::Received() == 0) {
    session->Frame(kFrame);
    if (first) {
      first = false;
      const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
      const double buildMs = std::chrono::duration<double, std::milli>(built - start).count();
      engine::Log::Info("roadmerge: start-up " + std::to_string(buildMs) + " ms, first frame done at " +
                        std::to_string(ms) + " ms");
    }
  }
  const bool saved = session->Finish();
  const double wall = std::chrono::duration<double>(Clock::now() - start).count();
  const std::string summary = session->Summary(wall);
  std::fwrite(summary.data(), 1, summary.size(), stdout);
  std::fputc('\n', stdout);
  std::fflush(stdout);
  // A failed save outranks a signal: SIGINT (2) gives 130 if everything was saved, else 4.
  if (!saved) return kExitNotSaved;
  return StopSignals::Received() != 0 ? ExitForSignal(StopSignals::Received()) : kExitOk;
}

}  // namespace app
