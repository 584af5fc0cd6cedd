// The wall clock the progress keeps its save time by, as a seam: the game reads calendar time
// only through it, so tests set the time they need and a run that must not depend on the date
// (a balance run) stops it.
#pragma once

#include <cstdint>
#include <optional>

namespace Plugins::Code::User {

class WallClock {
 public:
  virtual ~WallClock() = default;
  // Unix seconds now, or nothing when this clock tells no time.
  virtual std::optional<int64_t> NowUnixSeconds() const = 0;
};

// The system's calendar clock (what the player's device says, set back or ahead as it may be).
class SystemWallClock final : public WallClock {
 public:
  std::optional<int64_t> NowUnixSeconds() const override;
};

// A clock that tells no time: no time away is counted and no save time is written.
class StoppedWallClock final : public WallClock {
 public:
  std::optional<int64_t> NowUnixSeconds() const override { return std::nullopt; }
};

// A clock at the time it is set to (tests).
class SetWallClock final : public WallClock {
 public:
  explicit SetWallClock(int64_t unixSeconds) : now_(unixSeconds) {}
  void Set(int64_t unixSeconds) { now_ = unixSeconds; }
  std::optional<int64_t> NowUnixSeconds() const override { return now_; }

 private:
  int64_t now_;
};

}  // namespace Plugins::Code::User
