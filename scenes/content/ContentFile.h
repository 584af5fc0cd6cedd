// Reads the content files under <assets>/content/<Name>.json and words their errors.
//
// Content is what the game is made of, so a missing file is an error, unlike a configuration
// record. Every error throws PersistentStorage::ConfigError with one message naming the file,
// the entry at fault (by its place and its name) and the member:
//
//   Content asset assets/content/Enemies.json: templates[2] "Van" > parts[1] "RearDoorL":
//   member "hpPercent": expected a number, found a string
#pragma once

#include "persistent_storage/ConfigAssets.h"
#include "persistent_storage/JsonCodec.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace scenes::content {

class ContentFile {
 public:
  ContentFile() = delete;

  static std::filesystem::path PathOf(const std::filesystem::path& assetsDir, std::string_view name) {
    return assetsDir / "content" / (std::string(name) + ".json");
  }

  // The record T of the file T::kFileName; members the record does not have are refused, and
  // every number is checked against its member's range (those the file leaves out too).
  template <class T>
  static T Read(const std::filesystem::path& assetsDir) {
    const std::filesystem::path path = PathOf(assetsDir, T::kFileName);
    const PersistentStorage::Json json = Parse(path);
    PersistentStorage::ReadContext context(PersistentStorage::ReadOptions{.rejectUnknownMembers = true});
    std::optional<T> value = PersistentStorage::FromJsonValue<T>(json, context);
    if (!value || !PersistentStorage::CheckRanges(*value, context)) FailRead(path, json, context);
    return std::move(*value);
  }

  // "templates[2] \"Van\"": an entry of a list, by its place and its name when it has one.
  static std::string Entry(std::string_view list, size_t index, std::string_view name = {});

  // Throws the error of `entry` ("" for the file as a whole).
  [[noreturn]] static void Fail(const std::filesystem::path& path, std::string_view entry, std::string_view message);

 private:
  static PersistentStorage::Json Parse(const std::filesystem::path& path);
  [[noreturn]] static void FailRead(const std::filesystem::path& path, const PersistentStorage::Json& json,
                                    const PersistentStorage::ReadContext& context);
};

}  // namespace scenes::content
