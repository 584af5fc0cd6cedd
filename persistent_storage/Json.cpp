#include "persistent_storage/Json.h"

#include <array>
#include <charconv>
#include <cmath>

namespace PersistentStorage {

std::optional<Json> ParseJson(std::string_view text, std::string& error) {
  bool tooDeep = false;
  const Json::parser_callback_t limitDepth = [&tooDeep](int depth, Json::parse_event_t, Json&) {
    if (depth <= kMaxJsonDepth) return true;
    tooDeep = true;
    return false;  // drop the value: nothing deeper is ever built
  };
  try {
    Json value = Json::parse(text.begin(), text.end(), limitDepth, /*allow_exceptions=*/true,
                             /*ignore_comments=*/false);
    if (tooDeep) {
      error = "nested deeper than " + std::to_string(kMaxJsonDepth) + " levels";
      return std::nullopt;
    }
    return value;
  } catch (const Json::exception& e) {
    error = e.what();
    return std::nullopt;
  }
}

void AppendJsonFloat(std::string& out, float value) {
  if (std::isnan(value)) {
    out += "\"NaN\"";
  } else if (std::isinf(value)) {
    out += value > 0 ? "\"Infinity\"" : "\"-Infinity\"";
  } else {
    // The library's own shortest-form writer, so text matches what it would print.
    std::array<char, 64> buffer;
    char* end = nlohmann::detail::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    out.append(buffer.data(), static_cast<size_t>(end - buffer.data()));
  }
}

void AppendJsonInteger(std::string& out, int64_t value) {
  std::array<char, 24> buffer;
  const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
  out.append(buffer.data(), static_cast<size_t>(result.ptr - buffer.data()));
}

void AppendJsonUnsigned(std::string& out, uint64_t value) {
  std::array<char, 24> buffer;
  const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
  out.append(buffer.data(), static_cast<size_t>(result.ptr - buffer.data()));
}

void AppendJsonString(std::string& out, std::string_view value) {
  bool plain = true;
  for (const char c : value) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte >= 0x80 || c == '"' || c == '\\') {
      plain = false;
      break;
    }
  }
  if (plain) {  // the common case: no escapes, no UTF-8 to check
    out += '"';
    out += value;
    out += '"';
    return;
  }
  out += Json(std::string(value)).dump(-1, ' ', false, Json::error_handler_t::replace);
}

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
    if (x != y) return false;
  }
  return true;
}

}  // namespace PersistentStorage
