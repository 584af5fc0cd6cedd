/*
 * Turns floating-point values into fixed-notation text and back, using only the C library's printf
 * and strtod families. Both writers go through Shortest, which lengthens the text until Parse
 * reads the same value back; both readers go through ParsePlain, which vets the start of the text
 * and then uses that same Parse. Outcomes are a pointer and an error code: no terminator is
 * written, and a failed read leaves the caller's value as it was.
 */
#include "engine/core/CharConv.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <system_error>

namespace engine::charconv_fallback {
namespace {

template <class T>
T Parse(const char* text, char** end) {
  // A float goes straight to strtof; reading a double and narrowing it would round twice.
  if constexpr (sizeof(T) == sizeof(float)) return std::strtof(text, end);
  else return std::strtod(text, end);
}

// Fewest decimals whose fixed text reads back exactly; a double needs at most 1074 for its
// smallest subnormal, so the search always ends.
template <class T>
std::to_chars_result Shortest(char* first, char* last, T value) {
  if (!std::isfinite(value)) {
    const char* text = std::isnan(value) ? (std::signbit(value) ? "-nan" : "nan") : (value < 0 ? "-inf" : "inf");
    const size_t n = std::strlen(text);
    if (static_cast<size_t>(last - first) < n) return {last, std::errc::value_too_large};
    std::memcpy(first, text, n);
    return {first + n, std::errc()};
  }
  // Built aside because snprintf adds a terminator that the caller's range may have no room for.
  // For 0.1f, 0 decimals give "0", which reads back differently; 1 decimal gives "0.1", which
  // matches and ends the search.
  std::string text;
  for (int decimals = 0; decimals <= 1100; ++decimals) {
    const int n = std::snprintf(nullptr, 0, "%.*f", decimals, static_cast<double>(value));
    text.resize(static_cast<size_t>(n) + 1);
    std::snprintf(text.data(), text.size(), "%.*f", decimals, static_cast<double>(value));
    text.pop_back();
    if (Parse<T>(text.c_str(), nullptr) == value) break;
  }
  if (static_cast<size_t>(last - first) < text.size()) return {last, std::errc::value_too_large};
  std::memcpy(first, text.data(), text.size());
  return {first + text.size(), std::errc()};
}

// from_chars takes no leading blanks, no '+' and no hexadecimal prefix; strtod would.
template <class T>
std::from_chars_result ParsePlain(const char* first, const char* last, T& value) {
  const char* p = first;
  if (p != last && *p == '-') ++p;
  const bool startsWell = p != last && ((*p >= '0' && *p <= '9') || *p == '.' || *p == 'i' || *p == 'I' ||
                                        *p == 'n' || *p == 'N');
  if (!startsWell) return {first, std::errc::invalid_argument};
  // "0x1p3" reads as the 0 before the x.
  const bool hex = last - p >= 2 && p[0] == '0' && (p[1] == 'x' || p[1] == 'X');
  // The strtod family needs a terminator, which the caller's range need not have, hence the copy.
  const std::string text(first, hex ? p + 1 : last);
  char* end = nullptr;
  // A successful conversion does not clear errno, so an old ERANGE would look like a failure here.
  errno = 0;
  const T parsed = Parse<T>(text.c_str(), &end);
  if (end == text.c_str()) return {first, std::errc::invalid_argument};
  // Maps the end in the copy back to the caller's text: "1.5abc" stops at first + 3.
  const char* stop = first + (end - text.c_str());
  if (errno == ERANGE) return {stop, std::errc::result_out_of_range};
  value = parsed;
  return {stop, std::errc()};
}

}  // namespace

std::to_chars_result ToCharsFixed(char* first, char* last, float value) { return Shortest(first, last, value); }
std::to_chars_result ToCharsFixed(char* first, char* last, double value) { return Shortest(first, last, value); }
std::from_chars_result FromChars(const char* first, const char* last, float& value) {
  return ParsePlain(first, last, value);
}
std::from_chars_result FromChars(const char* first, const char* last, double& value) {
  return ParsePlain(first, last, value);
}

}  // namespace engine::charconv_fallback
