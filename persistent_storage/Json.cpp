#include "persistent_storage/Json.h"

#include <array>
#include <charconv>
#include <cmath>
#include <limits>
#include <vector>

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

namespace {

using WideJson = Json;

// Builds the record's JSON value from the parser's events, narrowing numbers as
// ParseStoredJson says and refusing nesting deeper than kMaxJsonDepth.
class StoredTextReader {
 public:
  using number_integer_t = std::int64_t;
  using number_unsigned_t = std::uint64_t;
  using number_float_t = double;
  using string_t = std::string;
  using binary_t = WideJson::binary_t;

  bool null() { return Put(Json(nullptr)) != nullptr; }
  bool boolean(bool value) { return Put(Json(value)) != nullptr; }
  bool number_integer(std::int64_t value) { return Put(Json(value)) != nullptr; }
  bool number_unsigned(std::uint64_t value) { return Put(Json(value)) != nullptr; }
  bool number_float(double value, const std::string&) {
    if (value == std::trunc(value) && std::fabs(value) < 9.2e18) return Put(Json(static_cast<std::int64_t>(value)));
    // Text holds no infinity: one here is a number too large for any member.
    if (!std::isfinite(value)) return Put(Json(Json::value_t::discarded)) != nullptr;
    return Put(Json(value)) != nullptr;
  }
  bool string(std::string& value) { return Put(Json(std::move(value))) != nullptr; }
  bool binary(binary_t&) { return Put(Json(nullptr)) != nullptr; }  // JSON text has none
  bool start_object(std::size_t) { return Open(Json::object()); }
  bool key(std::string& name) {
    key_ = std::move(name);
    return true;
  }
  bool end_object() { return Close(); }
  bool start_array(std::size_t) { return Open(Json::array()); }
  bool end_array() { return Close(); }
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& e) {
    error = e.what();
    return false;
  }

  Json root;
  bool complete = false;  // the first value was read to its end
  std::string error;

 private:
  // Adds `value` where the parser is and returns where it went. Only the innermost open
  // container grows, so the containers on the stack never move.
  Json* Put(Json value) {
    if (open_.empty()) {
      root = std::move(value);
      complete = !root.is_structured();
      return &root;
    }
    Json& parent = *open_.back();
    if (parent.is_array()) {
      parent.push_back(std::move(value));
      return &parent.back();
    }
    Json& slot = parent[key_];
    slot = std::move(value);
    return &slot;
  }
  bool Open(Json container) {
    if (open_.size() >= static_cast<std::size_t>(kMaxJsonDepth)) {
      error = "nested deeper than " + std::to_string(kMaxJsonDepth) + " levels";
      return false;
    }
    open_.push_back(Put(std::move(container)));
    return true;
  }
  bool Close() {
    open_.pop_back();
    if (open_.empty()) complete = true;
    return true;
  }

  std::vector<Json*> open_;
  std::string key_;
};

}  // namespace

std::optional<Json> ParseStoredJson(std::string_view text, std::string& error, bool& trailing) {
  trailing = false;
  StoredTextReader reader;
  try {
    WideJson::sax_parse(text.begin(), text.end(), &reader, WideJson::input_format_t::json, /*strict=*/false);
  } catch (const std::exception& e) {
    reader.error = e.what();
  }
  if (!reader.complete) {
    error = reader.error.empty() ? "the text ends inside the record" : reader.error;
    return std::nullopt;
  }
  trailing = !WideJson::accept(text.begin(), text.end());
  return std::move(reader.root);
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

void AppendJsonDouble(std::string& out, double value) {
  if (std::isnan(value)) {
    out += "\"NaN\"";
  } else if (std::isinf(value)) {
    out += value > 0 ? "\"Infinity\"" : "\"-Infinity\"";
  } else {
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
