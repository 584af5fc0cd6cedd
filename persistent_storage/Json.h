// The JSON value type of stored records and configuration assets, and the one guarded parse.
// Numbers are doubles, so that a 64-bit member (money, a price, a time) reads back exactly;
// float members are still written in their shortest float form and read through a double
// without loss. Objects keep their members in order.
#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace PersistentStorage {

using Json = nlohmann::basic_json<nlohmann::ordered_map, std::vector, std::string, bool, std::int64_t,
                                  std::uint64_t, double>;

// Deeper nesting is refused while parsing: the installed JSON library copies and prints
// values recursively, and records nest a handful of levels at most.
inline constexpr int kMaxJsonDepth = 64;

// Parses `text`; on failure returns nothing and says why in `error` (position included).
// Never throws, whatever the text.
std::optional<Json> ParseJson(std::string_view text, std::string& error);

// Parses a stored record's text for the most that can be read from it, never throwing:
// the first value of `text` is read and anything after it is ignored (`trailing` says there
// was something); a number no double can hold becomes a discarded value, so that only the
// member holding it fails to read (a float member refuses a number beyond the float range); a number written with a point that is a whole number is
// an integer (12.0 reads as 12). Nothing is returned when not even the first value parses.
std::optional<Json> ParseStoredJson(std::string_view text, std::string& error, bool& trailing);

// Appends the JSON text of one value: floats in their shortest round-trip form with ".0"
// when that form has neither a point nor an exponent, strings escaped (invalid UTF-8 is
// replaced, never rejected).
void AppendJsonFloat(std::string& out, float value);
// The same for a double: its shortest round-trip form.
void AppendJsonDouble(std::string& out, double value);
void AppendJsonInteger(std::string& out, int64_t value);
void AppendJsonUnsigned(std::string& out, uint64_t value);
void AppendJsonString(std::string& out, std::string_view value);

// Names compare first exactly, then ignoring ASCII letter case.
bool EqualsIgnoringCase(std::string_view a, std::string_view b);

}  // namespace PersistentStorage
