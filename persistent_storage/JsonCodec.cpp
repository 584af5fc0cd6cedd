/*
 * Holds the parts of record reading that do not depend on the record type: the error state with
 * its path, and the lookup of members by name. The templates push a part before reading it and pop
 * it only on success, so when Fail runs the path still points at the value that failed.
 */
#include "persistent_storage/JsonCodec.h"

namespace PersistentStorage {

bool ReadContext::Fail(std::string_view message) {
  if (error.empty()) {
    member = Path();
    error = member.empty() ? std::string(message) : "member \"" + member + "\": " + std::string(message);
  }
  return false;
}

bool ReadContext::WrongType(std::string_view expected, const Json& found) {
  if (found.is_discarded()) return Fail("expected " + std::string(expected) + ", found a number too large to hold");
  return Fail("expected " + std::string(expected) + ", found " + (found.is_null() ? "null" : std::string("a ") + found.type_name()));
}

std::string ReadContext::Path() const {
  std::string text;
  for (const Part& part : path_) {
    if (part.isIndex) {
      text += '[' + std::to_string(part.index) + ']';
    } else {
      if (!text.empty()) text += '.';
      text += part.name;
    }
  }
  return text;
}

namespace detail {

const Json* FindMember(const Json::object_t& object, std::string_view name, size_t usualIndex) {
  // Text whose members follow the table order is matched on this first probe, without a scan.
  if (usualIndex < object.size()) {
    const auto& usual = *(object.begin() + static_cast<std::ptrdiff_t>(usualIndex));
    if (usual.first == name) return &usual.second;
  }
  for (const auto& [key, value] : object)
    if (key == name) return &value;
  // Runs after the exact pass, so if both Level and level exist, the exact one wins.
  for (const auto& [key, value] : object)
    if (EqualsIgnoringCase(key, name)) return &value;
  return nullptr;
}

bool RejectUnknown(const Json::object_t& object, const std::string_view* names, size_t count, ReadContext& context) {
  for (const auto& entry : object) {
    bool known = false;
    for (size_t i = 0; i < count && !known; ++i) known = EqualsIgnoringCase(entry.first, names[i]);
    if (!known) {
      // Pushed so that the path in the message names the stray member.
      context.PushMember(entry.first);
      return context.Fail("unknown member");
    }
  }
  return true;
}

}  // namespace detail
}  // namespace PersistentStorage
