#include "persistent_storage/ConfigAssets.h"

#include <fstream>
#include <iterator>
#include <system_error>

namespace PersistentStorage {

std::optional<Json> ConfigAssets::ReadFile(const std::filesystem::path& path) {
  std::error_code ec;
  if (!std::filesystem::exists(path, ec)) return std::nullopt;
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

void ConfigAssets::Fail(std::string_view source, const std::string& error) {
  throw ConfigError("Configuration asset " + std::string(source) + ": " + error);
}

}  // namespace PersistentStorage
