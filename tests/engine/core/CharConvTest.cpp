// The printf-based fallback must write and read exactly what the full library does, so the
// browser build shows and parses the same numbers as the desktop.
#include "engine/core/CharConv.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <limits>
#include <string>
#include <string_view>
#include <system_error>

namespace {

namespace fallback = engine::charconv_fallback;

// The reference text from the standard library. The buffer has ample room even for 5e-324, which
// takes 326 characters in fixed notation.
template <class T>
std::string Library(T value) {
  char buf[1200];
  const auto r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed);
  return std::string(buf, r.ptr);
}

template <class T>
std::string Fallback(T value) {
  char buf[1200];
  const auto r = fallback::ToCharsFixed(buf, buf + sizeof buf, value);
  EXPECT_EQ(r.ec, std::errc());
  // No terminating zero is written, so the string is cut at the returned pointer.
  return std::string(buf, r.ptr);
}

// Shortest means shortest for the type: 0.35f is written as 0.35, but the same value held in a
// double needs 0.3499999940395355. The lists also hold negative zero and the smallest subnormal of
// each type.
TEST(CharConvFallback, WritesTheShortestFixedTextLikeTheLibrary) {
  for (const float f : {0.f, -0.f, 0.35f, 1.f, 0.1f, 2.5e-7f, 123456.78f, 3.4e38f, 1e-45f, -17.25f})
    EXPECT_EQ(Fallback(f), Library(f)) << f;
  for (const double d : {0.0, 0.1, 0.3499999940395355, 1e21, 12345678901234567.0, 5e-324, -2.75, 1.0 / 3.0})
    EXPECT_EQ(Fallback(d), Library(d)) << d;
}

TEST(CharConvFallback, ReportsAShortBufferAndWritesNonFiniteValues) {
  char small[3];
  // The text 1234.5 needs six characters and the buffer has three.
  EXPECT_EQ(fallback::ToCharsFixed(small, small + sizeof small, 1234.5f).ec, std::errc::value_too_large);
  EXPECT_EQ(Fallback(std::numeric_limits<float>::infinity()), "inf");
  EXPECT_EQ(Fallback(-std::numeric_limits<double>::infinity()), "-inf");
  EXPECT_EQ(Fallback(std::numeric_limits<float>::quiet_NaN()), "nan");
}

TEST(CharConvFallback, ReadsTheSameTextsTheLibraryReadsAndRefusesTheSame) {
  // Some texts are read in part: 12abc stops after 12, and 0x10 after the 0. A leading space or
  // plus sign is refused, and 1e999 is out of range.
  for (const std::string_view text : {"0", "-1.5", "0.35", "1e3", "3.4e38", ".5", "12abc", "7.", "inf", "-nan",
                                      "", " 1", "+1", "0x10", "abc", "-", "1e999"}) {
    float mine = -42.f, theirs = -42.f;
    const auto a = fallback::FromChars(text.data(), text.data() + text.size(), mine);
    const auto b = std::from_chars(text.data(), text.data() + text.size(), theirs);
    EXPECT_EQ(a.ec, b.ec) << "'" << text << "'";
    // The end is compared as an offset, so both must stop at the same character, also where they
    // fail.
    EXPECT_EQ(a.ptr - text.data(), b.ptr - text.data()) << "'" << text << "'";
    // NaN is not equal even to itself, so for it only the error code and the end are compared.
    if (a.ec == std::errc() && !std::isnan(theirs)) {
      EXPECT_EQ(mine, theirs) << "'" << text << "'";
    }
  }
  double d = 0;
  // More digits than a double can hold must still round to the nearest one, which is 0.1.
  const std::string_view exact = "0.1000000000000000055511151231257827";
  EXPECT_EQ(fallback::FromChars(exact.data(), exact.data() + exact.size(), d).ec, std::errc());
  EXPECT_EQ(d, 0.1);
}

}  // namespace
