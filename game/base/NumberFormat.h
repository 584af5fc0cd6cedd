// Composite formatting of the numbers the player reads: one indexed placeholder "{0}" or
// "{0:<custom>}" with a custom numeric format made of '0', '#' and one '.', or "{0:short}" for
// the abbreviated amount of Short (as in "+{0:short}$"), as in
// "+{0:0.#}% money" and "Lv.{0}". The decimal separator is always '.'.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace Plugins::Code::UI {

class NumberFormat {
 public:
  // Formats `value` into `composite`. A custom format rounds halves away from zero at its
  // last digit, on the value's shortest decimal form (so 0.125f gives 0.13, not 0.12);
  // "{0}" writes the shortest decimal form. A value that rounds to zero never shows a sign.
  static std::string Format(std::string_view composite, double value);
  static std::string Format(std::string_view composite, int value);

  // Any amount the player reads, abbreviated the same way everywhere: three significant
  // digits and a suffix from a thousand on (999, 1.23K, 45.6M, 7.89B, 1.23T, then aa, ab, ...,
  // az, ba, ... for each further factor of a thousand: 1.00aa is 10^15, 1.00ab 10^18). Below a
  // thousand at most two decimals, trailing zeros dropped (12, 12.5, 0.35). Rounding is half
  // away from zero on the value's shortest decimal text; a value that rounds up to the next
  // group shows in it (999.999 -> 1.00K, 999,999 -> 1.00M). A value that rounds to zero shows
  // "0" with no sign; negatives show a "-" (-1.23K); NaN and infinities are named.
  static std::string Short(double value);
  // Short with the currency after it: 1.23K$.
  static std::string ShortMoney(double money);
  // The suffix of a group of three digits: 0 none, 1 K, 2 M, 3 B, 4 T, 5 aa, 6 ab, ...
  static std::string ShortSuffix(int group);
  // A time away in its two largest units, rounded down: 45s, 12m, 3h 12m, 2d 4h (0s below a
  // second; a negative time shows as 0s).
  static std::string Duration(int64_t seconds);
  // A level label: "Lv.{0}" with the 0-based level plus one.
  static std::string Level(int level);
};

}  // namespace Plugins::Code::UI
