// Composite formatting of the numbers the player reads: one indexed placeholder "{0}" or
// "{0:<custom>}" with a custom numeric format made of '0', '#' and one '.', as in
// "{0:0.##}$", "{0}$" and "Lv.{0}". The decimal separator is always '.'.
#pragma once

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

  // A money pop-up: "{0:0.##}$" (12$, 12.5$, 0.35$).
  static std::string Amount(float money);
  // The money counter: the total rounded to a whole number, halves to the even neighbour,
  // then "{0}$" (2.5 -> 2$, 3.5 -> 4$).
  static std::string Total(float money);
  // A level label: "Lv.{0}" with the 0-based level plus one.
  static std::string Level(int level);
};

}  // namespace Plugins::Code::UI
