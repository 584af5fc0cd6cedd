/*
 * Reads the system's calendar clock and cuts its time since the epoch to whole seconds.
 */
#include "game/player/WallClock.h"

#include <chrono>

namespace Plugins::Code::User {

std::optional<int64_t> SystemWallClock::NowUnixSeconds() const {
  return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
}

}  // namespace Plugins::Code::User
