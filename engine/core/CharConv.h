// Floating-point <charconv> for every standard library the game is built with. The
// WebAssembly toolchain's library (libc++ 13) has std::to_chars/from_chars for integers only;
// there these fall back to printf/strtod, with the same results: the shortest fixed-notation
// text that reads back to the same value, and a parse of the whole plain-decimal subset.
#pragma once

#include <charconv>

namespace engine {

#if defined(_LIBCPP_VERSION) && _LIBCPP_VERSION < 14000
#define ROADMERGE_FLOAT_CHARCONV_FALLBACK 1
#endif

// The fallback, built everywhere so that its tests compare it with the full library.
namespace charconv_fallback {
std::to_chars_result ToCharsFixed(char* first, char* last, float value);
std::to_chars_result ToCharsFixed(char* first, char* last, double value);
std::from_chars_result FromChars(const char* first, const char* last, float& value);
std::from_chars_result FromChars(const char* first, const char* last, double& value);
}  // namespace charconv_fallback

#ifdef ROADMERGE_FLOAT_CHARCONV_FALLBACK
using charconv_fallback::FromChars;
using charconv_fallback::ToCharsFixed;
#else
inline std::to_chars_result ToCharsFixed(char* first, char* last, float value) {
  return std::to_chars(first, last, value, std::chars_format::fixed);
}
inline std::to_chars_result ToCharsFixed(char* first, char* last, double value) {
  return std::to_chars(first, last, value, std::chars_format::fixed);
}
inline std::from_chars_result FromChars(const char* first, const char* last, float& value) {
  return std::from_chars(first, last, value);
}
inline std::from_chars_result FromChars(const char* first, const char* last, double& value) {
  return std::from_chars(first, last, value);
}
#endif

// Integers: the standard's everywhere; here so callers use one name for every type.
template <class T>
std::from_chars_result FromChars(const char* first, const char* last, T& value) {
  return std::from_chars(first, last, value);
}

}  // namespace engine
