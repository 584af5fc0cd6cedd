#include "persistent_storage/Json.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <unordered_map>
#include <vector>

namespace PersistentStorage {

namespace {

using WideJson = Json;

// Builds the record's JSON value from the parser's events, narrowing numbers as
// ParseStoredJson says and refusing nesting deeper than kMaxJsonDepth.
class StoredTextReader {
 public:
  // Strict: authored text, read as written (a number keeps its kind, too deep is an error);
  // otherwise a stored record, read for the most it holds.
  explicit StoredTextReader(bool strict = false) : strict_(strict) {}

  using number_integer_t = std::int64_t;
  using number_unsigned_t = std::uint64_t;
  using number_float_t = double;
  using string_t = std::string;
  using binary_t = WideJson::binary_t;

  // What a word that is no JSON value (NaN, +1, 012, 0x10) is read as: see Sanitized.
  static constexpr std::string_view kBadValueMarker = "\x01roadmerge:bad value";

  bool null() { return Put(Json(nullptr)) != nullptr; }
  bool boolean(bool value) { return Put(Json(value)) != nullptr; }
  bool number_integer(std::int64_t value) { return Put(Json(value)) != nullptr; }
  bool number_unsigned(std::uint64_t value) { return Put(Json(value)) != nullptr; }
  bool number_float(double value, const std::string&) {
    if (strict_) return Put(Json(value)) != nullptr;
    if (value == std::trunc(value) && std::fabs(value) < 9.2e18) return Put(Json(static_cast<std::int64_t>(value)));
    // Text holds no infinity: one here is a number too large for any member.
    if (!std::isfinite(value)) return Put(Json(Json::value_t::discarded)) != nullptr;
    return Put(Json(value)) != nullptr;
  }
  bool string(std::string& value) {
    if (value == kBadValueMarker) return Put(Json(Json::value_t::discarded)) != nullptr;
    return Put(Json(std::move(value))) != nullptr;
  }
  bool binary(binary_t&) { return Put(Json(nullptr)) != nullptr; }  // JSON text has none
  bool start_object(std::size_t) { return Open(Json::object()); }
  bool key(std::string& name) {
    if (skipping_ == 0) key_ = std::move(name);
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
    if (skipping_ > 0) return &root;  // inside a value too deep to keep: dropped whole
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
    // The object's own lookup is a scan, which made reading an object of n members take n²
    // steps (100,000 members: 20 s); its members are appended, and a repeated name (the last
    // one counts) is found through an index once the object is large.
    auto& object = parent.get_ref<Json::object_t&>();
    auto& members = static_cast<std::vector<Json::object_t::value_type>&>(object);
    std::unordered_map<std::string, size_t>& index = indices_.back();
    if (members.size() < kIndexFrom) {
      for (auto& member : members)
        if (member.first == key_) {
          member.second = std::move(value);
          return &member.second;
        }
    } else {
      if (index.empty())
        for (size_t i = 0; i < members.size(); ++i) index.emplace(members[i].first, i);
      if (auto it = index.find(key_); it != index.end()) {
        members[it->second].second = std::move(value);
        return &members[it->second].second;
      }
      index.emplace(key_, members.size());
    }
    members.emplace_back(key_, std::move(value));
    return &members.back().second;
  }
  static constexpr size_t kIndexFrom = 32;
  // A value nested deeper than kMaxJsonDepth is read past and kept as a discarded value, so
  // that only the member holding it fails to read.
  bool Open(Json container) {
    if (skipping_ > 0 || open_.size() >= static_cast<std::size_t>(kMaxJsonDepth)) {
      if (strict_) {
        error = "nested deeper than " + std::to_string(kMaxJsonDepth) + " levels";
        return false;
      }
      ++skipping_;
      return true;
    }
    open_.push_back(Put(std::move(container)));
    indices_.emplace_back();
    return true;
  }
  bool Close() {
    if (skipping_ > 0) {
      if (--skipping_ == 0) Put(Json(Json::value_t::discarded));
      return true;
    }
    open_.pop_back();
    indices_.pop_back();
    if (open_.empty()) complete = true;
    return true;
  }

  std::vector<Json*> open_;
  std::string key_;
  size_t skipping_ = 0;  // levels open inside a value too deep to keep
  std::vector<std::unordered_map<std::string, size_t>> indices_;  // per open container (objects only use theirs)
  bool strict_;
};

}  // namespace

namespace {

bool IsWordChar(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.';
}

// -?(0|[1-9][0-9]*)(\.[0-9]+)?([eE][+-]?[0-9]+)?
bool IsJsonNumber(std::string_view w) {
  size_t i = 0;
  const auto digits = [&] {
    const size_t from = i;
    while (i < w.size() && w[i] >= '0' && w[i] <= '9') ++i;
    return i > from;
  };
  if (i < w.size() && w[i] == '-') ++i;
  if (i < w.size() && w[i] == '0') {
    ++i;
  } else if (!digits()) {
    return false;
  }
  if (i < w.size() && w[i] == '.') {
    ++i;
    if (!digits()) return false;
  }
  if (i < w.size() && (w[i] == 'e' || w[i] == 'E')) {
    ++i;
    if (i < w.size() && (w[i] == '+' || w[i] == '-')) ++i;
    if (!digits()) return false;
  }
  return i == w.size();
}

// The text with every bare word that is no JSON value (NaN, Infinity, +1, 012, 0x10) put as
// a marker string, so that the member holding it fails to read and not the whole record.
// Strings are left as they are. `storage` is used only when something is replaced.
std::string_view Sanitized(std::string_view text, std::string& storage) {
  bool copying = false;
  size_t copiedTo = 0;
  for (size_t i = 0; i < text.size();) {
    const char c = text[i];
    if (c == '"') {
      for (++i; i < text.size() && text[i] != '"'; ++i)
        if (text[i] == '\\') ++i;
      ++i;
      continue;
    }
    if (!IsWordChar(c)) {
      ++i;
      continue;
    }
    const size_t from = i;
    while (i < text.size() && IsWordChar(text[i])) ++i;
    const std::string_view word = text.substr(from, i - from);
    if (word == "true" || word == "false" || word == "null") continue;
    // A number no double holds (1e400) would stop the parser: it is a bad value too.
    if (IsJsonNumber(word) && ((word.size() < 19 && word.find_first_of("eE") == std::string_view::npos) ||
                               std::isfinite(std::strtod(std::string(word).c_str(), nullptr))))
      continue;
    if (!copying) {
      copying = true;
      storage.reserve(text.size() + 32);
    }
    storage.append(text, copiedTo, from - copiedTo);
    storage += "\"\\u0001roadmerge:bad value\"";
    copiedTo = i;
  }
  if (!copying) return text;
  storage.append(text, copiedTo, std::string_view::npos);
  return storage;
}

}  // namespace

std::optional<Json> ParseJson(std::string_view text, std::string& error) {
  StoredTextReader reader(/*strict=*/true);
  bool parsed = false;
  try {
    parsed = Json::sax_parse(text.begin(), text.end(), &reader, Json::input_format_t::json, /*strict=*/true);
  } catch (const std::exception& e) {
    reader.error = e.what();
  }
  if (!parsed || !reader.complete) {
    error = reader.error.empty() ? "the text ends inside a value" : reader.error;
    return std::nullopt;
  }
  return std::move(reader.root);
}

std::optional<Json> ParseStoredJson(std::string_view original, std::string& error, bool& trailing) {
  trailing = false;
  std::string storage;
  const std::string_view text = Sanitized(original, storage);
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

namespace {

// The library's own shortest-form writer, so text matches what it would print; a value that is
// not finite is written as the strings the reader takes back.
template <typename Number>
void AppendJsonNumber(std::string& out, Number value) {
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

}  // namespace

void AppendJsonFloat(std::string& out, float value) { AppendJsonNumber(out, value); }

void AppendJsonDouble(std::string& out, double value) { AppendJsonNumber(out, value); }

void AppendJsonInteger(std::string& out, int64_t value) {
  // The longest int64_t, -9223372036854775808, takes 20 characters, so to_chars has room for every
  // value and its error code needs no test.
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
  // Non-ASCII text is kept as UTF-8, and a broken sequence becomes the replacement character
  // instead of an exception.
  out += Json(std::string(value)).dump(-1, ' ', false, Json::error_handler_t::replace);
}

// Only A to Z are folded, whatever the locale; other bytes must match exactly.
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
