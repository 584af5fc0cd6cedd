#include "game/base/NumberFormat.h"

#include <climits>

#include "engine/core/CharConv.h"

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
    return custom ? ApplyCustom(pattern, value) : ApplyPlain(value);
  });
}

std::string NumberFormat::Format(std::string_view composite, int value) {
  return Expand(composite, [value](std::string_view pattern, bool custom) {
    return custom ? ApplyCustom(pattern, static_cast<double>(value)) : std::to_string(value);
  });
}

std::string NumberFormat::Amount(float money) { return Format("{0:0.##}$", static_cast<double>(money)); }

std::string NumberFormat::Total(float money) {
  // Rounded in floating point (the default rounding mode sends halves to the even neighbour)
  // rather than through an int, so a total beyond the int range still prints.
  return Format("{0}$", std::nearbyint(static_cast<double>(money)));
}

// The label shows the level plus one; the largest int has no "plus one" in an int.
std::string NumberFormat::Level(int level) {
  return level == INT_MAX ? "Lv." + std::to_string(static_cast<int64_t>(level) + 1) : Format("Lv.{0}", level + 1);
}

}  // namespace Plugins::Code::UI
