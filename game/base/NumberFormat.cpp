#include "game/base/NumberFormat.h"

#include <climits>

#include "engine/core/CharConv.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

namespace Plugins::Code::UI {
namespace {

// The shortest fixed-point text that reads back to the value; floats that came in as
// doubles keep their float digits, so 0.35f prints as 0.35 and not 0.3499999940395355.
std::string ShortestFixed(double value) {
  char buf[400];
  std::to_chars_result r;
  const float f = static_cast<float>(value);
  if (static_cast<double>(f) == value)
    r = engine::ToCharsFixed(buf, buf + sizeof buf, f);
  else
    r = engine::ToCharsFixed(buf, buf + sizeof buf, value);
  return std::string(buf, r.ptr);
}

struct CustomFormat {
  std::string prefix, suffix;
  int minInteger = 0;
  int minDecimals = 0;
  int maxDecimals = 0;
};

CustomFormat ParseCustom(std::string_view pattern) {
  CustomFormat f;
  const size_t first = pattern.find_first_of("0#.");
  if (first == std::string_view::npos) {
    f.prefix = std::string(pattern);
    f.minInteger = 1;
    return f;
  }
  const size_t last = pattern.find_last_of("0#.");
  f.prefix = std::string(pattern.substr(0, first));
  f.suffix = std::string(pattern.substr(last + 1));
  bool afterPoint = false;
  for (char c : pattern.substr(first, last - first + 1)) {
    if (c == '.') {
      afterPoint = true;
    } else if (c == '0') {
      if (afterPoint) {
        ++f.minDecimals;
        ++f.maxDecimals;
      } else {
        ++f.minInteger;
      }
    } else if (c == '#' && afterPoint) {
      ++f.maxDecimals;
    }
  }
  return f;
}

// Rounds the non-negative decimal text `digits` ("123.4567") to `decimals` places, halves away
// from zero, and returns integer and fraction digits.
void RoundDecimal(const std::string& text, int decimals, std::string& integer, std::string& fraction) {
  const size_t point = text.find('.');
  integer = text.substr(0, point);
  fraction = point == std::string::npos ? std::string() : text.substr(point + 1);
  if (static_cast<int>(fraction.size()) <= decimals) {
    fraction.append(static_cast<size_t>(decimals) - fraction.size(), '0');
    return;
  }
  const bool up = fraction[static_cast<size_t>(decimals)] >= '5';
  fraction.resize(static_cast<size_t>(decimals));
  if (!up) return;
  std::string all = integer + fraction;
  int i = static_cast<int>(all.size()) - 1;
  for (; i >= 0; --i) {
    if (all[static_cast<size_t>(i)] == '9') {
      all[static_cast<size_t>(i)] = '0';
    } else {
      ++all[static_cast<size_t>(i)];
      break;
    }
  }
  if (i < 0) all.insert(all.begin(), '1');
  integer = all.substr(0, all.size() - static_cast<size_t>(decimals));
  fraction = all.substr(all.size() - static_cast<size_t>(decimals));
}

std::string ApplyCustom(std::string_view pattern, double value) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value < 0 ? "-Infinity" : "Infinity";
  const CustomFormat f = ParseCustom(pattern);
  const bool negative = value < 0;
  std::string integer, fraction;
  RoundDecimal(ShortestFixed(std::fabs(value)), f.maxDecimals, integer, fraction);
  while (static_cast<int>(fraction.size()) > f.minDecimals && fraction.back() == '0') fraction.pop_back();
  // Leading zeros beyond the authored minimum go ("007" only when the format says "000").
  size_t lead = 0;
  while (lead + 1 < integer.size() && integer[lead] == '0') ++lead;
  integer.erase(0, lead);
  if (integer == "0" && f.minInteger == 0) integer.clear();
  if (static_cast<int>(integer.size()) < f.minInteger)
    integer.insert(0, static_cast<size_t>(f.minInteger) - integer.size(), '0');
  const bool isZero = integer.find_first_not_of('0') == std::string::npos &&
                      fraction.find_first_not_of('0') == std::string::npos;
  std::string out = f.prefix;
  if (negative && !isZero) out += '-';
  out += integer;
  if (!fraction.empty()) out += '.' + fraction;
  return out + f.suffix;
}

std::string ApplyPlain(double value) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value < 0 ? "-Infinity" : "Infinity";
  if (value == 0.0) return "0";
  return ShortestFixed(value);
}

// Expands every "{0}" / "{0:pattern}" of `composite` with `render(pattern)`; "{{" and "}}" are
// literal braces. Placeholders with another index are left as they are.
template <class Render>
std::string Expand(std::string_view composite, Render render) {
  std::string out;
  for (size_t i = 0; i < composite.size(); ++i) {
    const char c = composite[i];
    if ((c == '{' || c == '}') && i + 1 < composite.size() && composite[i + 1] == c) {
      out += c;
      ++i;
      continue;
    }
    if (c == '{') {
      const size_t close = composite.find('}', i);
      if (close != std::string_view::npos) {
        const std::string_view inner = composite.substr(i + 1, close - i - 1);
        const size_t colon = inner.find(':');
        const std::string_view index = inner.substr(0, colon);
        if (index == "0") {
          out += render(colon == std::string_view::npos ? std::string_view() : inner.substr(colon + 1),
                        colon != std::string_view::npos);
          i = close;
          continue;
        }
      }
    }
    out += c;
  }
  return out;
}

}  // namespace

std::string NumberFormat::Format(std::string_view composite, double value) {
  return Expand(composite, [value](std::string_view pattern, bool custom) {
    if (custom && pattern == "short") return NumberFormat::Short(value);
    return custom ? ApplyCustom(pattern, value) : ApplyPlain(value);
  });
}

std::string NumberFormat::Format(std::string_view composite, int value) {
  return Expand(composite, [value](std::string_view pattern, bool custom) {
    if (custom && pattern == "short") return NumberFormat::Short(value);
    return custom ? ApplyCustom(pattern, static_cast<double>(value)) : std::to_string(value);
  });
}

std::string NumberFormat::ShortSuffix(int group) {
  static constexpr const char* kNamed[] = {"", "K", "M", "B", "T"};
  if (group < 0) return "";
  if (group < 5) return kNamed[group];
  const int index = group - 5;  // aa, ab, ..., az, ba, ...: 26 * 26 suffixes reach past any double
  std::string letters;
  letters += static_cast<char>('a' + (index / 26) % 26);
  letters += static_cast<char>('a' + index % 26);
  return letters;
}

std::string NumberFormat::Short(double value) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value < 0 ? "-Infinity" : "Infinity";
  // Rounded on the value's shortest decimal text, halves away from zero, so that what the
  // player reads is what the digits say (1234.5 -> 1.23K, 0.125 -> 0.13) and never a binary
  // neighbour of it.
  const std::string text = ShortestFixed(std::fabs(value));
  const size_t point = text.find('.');
  const std::string whole = text.substr(0, point);
  const std::string fraction = point == std::string::npos ? std::string() : text.substr(point + 1);
  const int digits = whole == "0" ? 0 : static_cast<int>(whole.size());
  std::string integer, decimals, suffix;
  if (digits <= 3) {
    // Three significant digits, two decimals at most (a coin has cents, no finer).
    RoundDecimal(text, std::clamp(3 - digits, 0, 2), integer, decimals);
  }
  if (digits > 3 || integer.size() > 3) {  // 999.5 rounds to 1000: it shows as 1.00K
    const std::string all = digits > 3 ? whole + fraction : integer;
    const int allDigits = digits > 3 ? digits : static_cast<int>(integer.size());
    int group = (allDigits - 1) / 3;
    int lead = allDigits - 3 * group;  // digits before the point: 1, 2 or 3
    const std::string mantissa = all.substr(0, static_cast<size_t>(lead)) + "." + all.substr(static_cast<size_t>(lead));
    RoundDecimal(mantissa, 3 - lead, integer, decimals);
    if (static_cast<int>(integer.size()) > lead) {  // 9.995 -> 10.0, 999.5 -> 1.00 of the next group
      ++lead;
      if (lead > 3) {
        lead = 1;
        ++group;
      }
      integer = std::string("100").substr(0, static_cast<size_t>(lead));
      decimals = std::string("100").substr(static_cast<size_t>(lead));
    }
    suffix = ShortSuffix(group);
  } else {
    while (!decimals.empty() && decimals.back() == '0') decimals.pop_back();
  }
  const bool isZero = integer.find_first_not_of('0') == std::string::npos &&
                      decimals.find_first_not_of('0') == std::string::npos;
  std::string out = value < 0 && !isZero ? "-" : "";
  out += integer;
  if (!decimals.empty()) out += '.' + decimals;
  return out + suffix;
}

std::string NumberFormat::ShortMoney(double money) { return Short(money) + "$"; }

std::string NumberFormat::Duration(int64_t seconds) {
  if (seconds < 60) return std::to_string(std::max<int64_t>(seconds, 0)) + "s";
  const int64_t minutes = seconds / 60, hours = minutes / 60, days = hours / 24;
  if (days > 0) return std::to_string(days) + "d " + std::to_string(hours % 24) + "h";
  if (hours > 0) return std::to_string(hours) + "h " + std::to_string(minutes % 60) + "m";
  return std::to_string(minutes) + "m";
}

// The label shows the level plus one; the largest int has no "plus one" in an int.
std::string NumberFormat::Level(int level) {
  return level == INT_MAX ? "Lv." + std::to_string(static_cast<int64_t>(level) + 1) : Format("Lv.{0}", level + 1);
}

}  // namespace Plugins::Code::UI
