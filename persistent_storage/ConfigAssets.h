// Loads the authored configuration records from <assets>/config/<RecordName>.json.
//
// A missing file gives the values before authoring, unless the record sets kRequired (its
// values before authoring are not a game). A file that is not valid JSON, holds a
// member of the wrong type, a member the record does not have or a value outside its
// member's range throws ConfigError, whose message names the file, the member and the
// range: start-up stops there, loudly, before the save is opened.
//
// A configuration record type names its asset in kRecordName, keeps its authored values in a
// nested Values struct with a member table in which every number has its range
// (Member(...).Within(min, max)), and is constructible from those values.
// Records that exist once per level (WeaponConfig) keep a list of such objects in one file.
// A record may list in kReadByNothing the members its design keeps though nothing reads them;
// a file that sets one is loaded with a line saying so.
#pragma once

#include "persistent_storage/JsonCodec.h"

#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace PersistentStorage {

class ConfigError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

template <class T>
concept ConfigRecord = requires {
  { T::kRecordName } -> std::convertible_to<std::string_view>;
  typename T::Values;
} && Codable<typename T::Values> && std::constructible_from<T, const typename T::Values&>;

class ConfigAssets {
  template <class V>
  struct ListElement {
    using type = V;
  };
  template <class V>
  struct ListElement<std::vector<V>> {
    using type = V;
  };

 public:
  ConfigAssets() = delete;

  // Throws the ConfigError of a value outside its range, worded as the member checks word it:
  // for loaders of authored data that check their own numbers.
  static void CheckRange(std::string_view source, std::string_view member, double value, ValueRange range);
  // Throws ConfigError naming `source` and `member` with `problem`.
  [[noreturn]] static void FailMember(std::string_view source, std::string_view member, const std::string& problem);

  static std::filesystem::path PathOf(const std::filesystem::path& assetsDir, std::string_view recordName) {
    return assetsDir / "config" / (std::string(recordName) + ".json");
  }

  template <ConfigRecord T>
  static T Load(const std::filesystem::path& assetsDir) {
    const auto path = PathOf(assetsDir, T::kRecordName);
    const std::optional<Json> json = ReadFile(path);
    if (!json) {
      // A record whose values before authoring are not the game's (a detail that costs 0)
      // says so with kRequired: the shipped game always has its file, so a missing one is a
      // broken or half-copied assets folder, not a design.
      if constexpr (requires { T::kRequired; })
        if (T::kRequired) Fail(path.string(), "is missing (the game ships it: its values before authoring are not the game's)");
      // The values before authoring must be playable too: a missing file is no excuse for a
      // weapon that never fires.
      const typename T::Values defaults{};
      ReadContext context;
      if (!CheckRanges(defaults, context))
        Fail(path.string(), "is missing, and the values before authoring cannot be played: " + context.error);
      return T(defaults);
    }
    // Members the design keeps in the record but nothing reads: a value set there would be
    // tuned in vain, so the load says so (the shipped files leave them out).
    if constexpr (requires { T::kReadByNothing; })
      for (std::string_view member : T::kReadByNothing)
        if (json->is_object() && json->contains(std::string(member))) NoteReadByNothing(path, member);
    return T(Read<typename T::Values>(*json, path));
  }

  // Every record of the list in the file, in file order; a missing file gives an empty list.
  template <ConfigRecord T>
  static std::vector<T> LoadList(const std::filesystem::path& assetsDir) {
    const auto path = PathOf(assetsDir, T::kRecordName);
    const std::optional<Json> json = ReadFile(path);
    std::vector<T> records;
    if (!json) return records;
    for (const auto& values : Read<std::vector<typename T::Values>>(*json, path)) records.emplace_back(values);
    return records;
  }

  // The same rules on text already in memory; `source` names it in errors.
  template <ConfigRecord T>
  static T FromText(std::string_view text, std::string_view source) {
    return T(Read<typename T::Values>(Parse(text, source), source));
  }

 private:
  static void NoteReadByNothing(const std::filesystem::path& path, std::string_view member);
  // Nothing when the file does not exist; throws ConfigError when it cannot be read or parsed.
  static std::optional<Json> ReadFile(const std::filesystem::path& path);
  static Json Parse(std::string_view text, std::string_view source);
  [[noreturn]] static void Fail(std::string_view source, const std::string& error);

  template <class V>
  static V Read(const Json& json, const std::filesystem::path& source) {
    return Read<V>(json, std::string_view(source.string()));
  }
  template <class V>
  static V Read(const Json& json, std::string_view source) {
    static_assert(EveryNumberHasARange<typename ListElement<V>::type>(),
                  "every number of a configuration record needs its range: Member(...).Within(min, max)");
    ReadContext context(ReadOptions{.rejectUnknownMembers = true});
    std::optional<V> values = FromJsonValue<V>(json, context);
    if (!values) Fail(source, context.error);
    // Members the file leaves out keep their values before authoring, which are checked too.
    if constexpr (Record<V>) {
      if (!CheckRanges(*values, context)) Fail(source, context.error);
    } else {
      for (size_t i = 0; i < values->size(); ++i) {
        context.PushIndex(i);
        if (!CheckRanges((*values)[i], context)) Fail(source, context.error);
        context.Pop();
      }
    }
    return std::move(*values);
  }
};

template <ConfigRecord T>
T LoadConfig(const std::filesystem::path& assetsDir) {
  return ConfigAssets::Load<T>(assetsDir);
}

template <ConfigRecord T>
std::vector<T> LoadConfigList(const std::filesystem::path& assetsDir) {
  return ConfigAssets::LoadList<T>(assetsDir);
}

}  // namespace PersistentStorage
