// The played game's clock: a window or a page shows frames at the display's rate (30, 60,
// 120 Hz, or whatever a busy phone manages), but the game steps at the headless run's fixed
// 1/60 s, as many steps as the time shown has earned. So a 120 Hz phone, a 30 Hz one and a
// headless run play the same game: what a Part does per step (the tap bonus's drain, the
// wheels' turn) lasts the same time everywhere.
#pragma once

namespace app {

class FixedStep {
 public:
  static constexpr double kStepSeconds = 1.0 / 60.0;
  // A stall longer than this (a debugger, a frozen tab) is played as this much only, so the
  // game never rushes through seconds of steps to catch up.
  static constexpr double kMaxCatchUpSeconds = 0.1;

  // The number of fixed steps to run for `elapsedSeconds` of display time since the last call
  // (what is left over waits for the next call).
  int StepsFor(double elapsedSeconds) {
    if (!(elapsedSeconds > 0.0)) return 0;
    owed_ += elapsedSeconds < kMaxCatchUpSeconds ? elapsedSeconds : kMaxCatchUpSeconds;
    // A display at exactly 60 Hz measures its intervals with a little jitter: a step is due
    // from a hair below its length, so 16.6 ms and 16.7 ms frames step once each.
    constexpr double kSlack = kStepSeconds * 0.05;
    int steps = 0;
    while (owed_ + kSlack >= kStepSeconds) {
      owed_ -= kStepSeconds;
      ++steps;
    }
    if (owed_ < -kSlack) owed_ = -kSlack;
    return steps;
  }

  // The time away (a hidden page, a paused window) is not game time.
  void Reset() { owed_ = 0.0; }

 private:
  double owed_ = 0.0;
};

}  // namespace app
