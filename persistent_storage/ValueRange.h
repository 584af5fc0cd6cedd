// The range an authored number must keep, and the one text that says a value is outside it.
// Configuration assets check every member against its range while they are read (see
// Members.h and ConfigAssets.h); loaders of other authored data use the same wording through
// ConfigAssets::CheckRange.
//
// A range is about soundness, not tuning: it keeps out what would overflow, divide by zero,
// never end, blow up memory or softlock the game, and leaves designers room to tune.
#pragma once

#include <string>

namespace PersistentStorage {

struct ValueRange {
  double min = 0.0;
  double max = 0.0;

  // NaN is inside no range.
  constexpr bool Contains(double value) const { return value >= min && value <= max; }
};

// "5 is outside the range 1 to 3" (whole numbers without a fraction, others shortest).
std::string OutsideRangeText(const std::string& value, const ValueRange& range);
// A number as the messages print it; a float in its shortest form (-0.2, not -0.200000003).
std::string RangeNumberText(double value);
std::string RangeNumberText(float value);

}  // namespace PersistentStorage
