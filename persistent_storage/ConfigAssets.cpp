/*
 * Reads an authored file into a Json value and turns whatever goes wrong into a ConfigError.
 * ReadFile passes the whole text to Parse, and the range and member checks end in the same Fail,
 * so each message starts with the source it is about.
 */
#include "persistent_storage/ConfigAssets.h"

#include <fstream>
#include <iterator>
#include <system_error>

namespace PersistentStorage {

std::optional<Json> ConfigAssets::ReadFile(const std::filesystem::path& path) {
  std::error_code ec;
  const auto status = std::filesystem::status(path, ec);
  // Tested before ec, because status may also set ec for a missing path, and absence is an allowed
  // answer while other errors throw.
  if (status.type() == std::filesystem::file_type::not_found) return std::nullopt;
  if (ec) Fail(path.string(), "cannot be read (" + ec.message() + ")");
  // A folder can open as a stream on some platforms, so it is refused by its type first.
  if (std::filesystem::is_directory(status)) Fail(path.string(), "is a folder, not a file");
  std::ifstream in(path, std::ios::binary);
  if (!in) Fail(path.string(), "cannot be read");
  const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  if (in.bad()) Fail(path.string(), "cannot be read");
  return Parse(text, path.string());
}

Json ConfigAssets::Parse(std::string_view text, std::string_view source) {
  std::string error;
  std::optional<Json> json = ParseJson(text, error);
  if (!json) Fail(source, "not valid JSON: " + error);
  return std::move(*json);
}

void ConfigAssets::CheckRange(std::string_view source, std::string_view member, double value, ValueRange range) {
  if (!range.Contains(value)) FailMember(source, member, OutsideRangeText(RangeNumberText(value), range));
}

void ConfigAssets::FailMember(std::string_view source, std::string_view member, const std::string& problem) {
  Fail(source, "member \"" + std::string(member) + "\": " + problem);
}

void ConfigAssets::Fail(std::string_view source, const std::string& error) {
  throw ConfigError("Configuration asset " + std::string(source) + ": " + error);
}

}  // namespace PersistentStorage
