/*
 * Turns a configuration file into parsed JSON and words what goes wrong on the way. ReadFile hands
 * the text to Parse, and the failures found here end in Fail, the one place that throws, so their
 * messages all open with the asset's name.
 */
#include "persistent_storage/ConfigAssets.h"

#include "persistent_storage/AssetText.h"

#include "engine/core/Log.h"


namespace PersistentStorage {

std::optional<Json> ConfigAssets::ReadFile(const std::filesystem::path& path) {
  const AssetText read = ReadAssetText(path);
  // Absence alone does not throw here: Load then takes the values before authoring or refuses, and
  // LoadList gives an empty list.
  if (read.status == AssetText::Status::Missing) return std::nullopt;
  if (read.status == AssetText::Status::Refused) Fail(path.string(), read.error);
  return Parse(read.text, path.string());
}

Json ConfigAssets::Parse(std::string_view text, std::string_view source) {
  std::string error;
  std::optional<Json> json = ParseJson(text, error);
  if (!json) Fail(source, "not valid JSON: " + error);
  // Fail never returns, so json holds a value here.
  return std::move(*json);
}

void ConfigAssets::NoteReadByNothing(const std::filesystem::path& path, std::string_view member) {
  engine::Log::Info("Configuration asset " + path.string() + ": member \"" + std::string(member) +
                    "\" is kept in the record but read by nothing in the game; its value changes nothing");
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
