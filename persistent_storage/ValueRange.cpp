/*
 * Words range failures for messages, choosing a number format by type and value.
 */
#include "persistent_storage/ValueRange.h"

#include "persistent_storage/Json.h"

#include <cmath>
#include <cstdio>

namespace PersistentStorage {

std::string RangeNumberText(double value) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
  char text[40];
  // Whole values below 1e15 print plainly, so 3.0 gives "3", and fit the buffer; larger ones take
  // the exponent form.
  if (value == std::trunc(value) && std::fabs(value) < 1e15)
    std::snprintf(text, sizeof text, "%.0f", value);
  else
    std::snprintf(text, sizeof text, "%.9g", value);
  return text;
}

std::string RangeNumberText(float value) {
  // Widening a whole float is exact, but -0.2f would widen to -0.200000003, so fractions are
  // formatted as floats.
  if (!std::isfinite(value) || (value == std::trunc(value) && std::fabs(value) < 1e15f))
    return RangeNumberText(static_cast<double>(value));
  std::string text;
  AppendJsonFloat(text, value);
  return text;
}

std::string OutsideRangeText(const std::string& value, const ValueRange& range) {
  return value + " is outside the range " + RangeNumberText(range.min) + " to " + RangeNumberText(range.max);
}

}  // namespace PersistentStorage
