// Loads storage objects from the preference store and saves them back as JSON text.
//
// Load: the text under PrefKey is read into Data; when the key is absent the defaults are
// loaded (nothing is written until the first Save). The player must not lose a whole record
// over one bad field, so a text is read for all it holds: every member that reads is loaded,
// a member that does not (a string for a number, a fraction for a whole number, a number out
// of range) takes its default, a list element that does not read whole is left out, and
// text after the record is ignored. Such a text is first copied aside (see below) and one
// error names what took its default. A text of which nothing reads (not JSON, not an object,
// the text null, nesting too deep) is copied aside the same way and the load goes on as for
// an absent key. Either way AfterLoading runs.
//
// Copies aside: "<PrefKey>.unreadable", then ".unreadable.2" and ".unreadable.3" for later,
// different texts; once all three are taken the newest replaces the third, and a copy keeps
// at most the first 64 KiB of its text, so bad starts cannot make every later start heavier.
//
// Save: BeforeSaving runs, then the whole record replaces the text under PrefKey in memory;
// the store's end of frame commits it.
#pragma once

#include "engine/platform/PreferenceStore.h"
#include "persistent_storage/IStorageObject.h"
#include "persistent_storage/JsonCodec.h"

#include <concepts>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace PersistentStorage {

template <class S>
concept StorageObject = std::derived_from<S, IStorageObject<typename S::DataType>> && Codable<typename S::DataType>;

class PersistentStorage {
 public:
  PersistentStorage() = delete;

  template <StorageObject S>
  static S& Load(S& storageObject, engine::PreferenceStore& store) {
    using TData = typename S::DataType;
    const std::string key(storageObject.PrefKey());
    bool loaded = false;
    if (const std::string* found = store.Find(key)) {
      const std::string text = *found;
      std::string error;
      bool trailing = false;
      if (std::optional<Json> json = ParseStoredJson(text, error, trailing)) {
        ReadContext context(ReadOptions{.lenient = true});
        TData data{};
        if (Codec<TData>::Read(*json, data, context)) {
          if (!context.failures.empty() || trailing) {
            storageObject.LoadDefaults();
            TakeDefaults(data, storageObject.Data(), context.failures);
            KeepUnreadable(store, key, text, PartlyReadReason(context.failures, trailing), true);
          }
          storageObject.SetData(std::move(data));
          loaded = true;
        } else {
          error = context.error;
        }
      }
      if (!loaded) KeepUnreadable(store, key, text, error, false);
    }
    if (!loaded) storageObject.LoadDefaults();
    storageObject.AfterLoading();
    return storageObject;
  }

  // For a storage object made on the spot: `field = Load(PlayerStorageObject(defaults), store)`.
  template <StorageObject S>
    requires(!std::is_lvalue_reference_v<S>)
  static S Load(S&& storageObject, engine::PreferenceStore& store) {
    Load(storageObject, store);
    return std::move(storageObject);
  }

  template <StorageObject S>
  static S& Save(S& storageObject, engine::PreferenceStore& store,
                 engine::PreferenceStore::Urgency urgency = engine::PreferenceStore::Urgency::Now) {
    storageObject.BeforeSaving();
    std::string text;
    text.reserve(SizeHint(store, storageObject.PrefKey()));
    AppendJson(text, storageObject.Data());
    store.SetString(storageObject.PrefKey(), std::move(text), urgency);
    return storageObject;
  }

  // The key an unreadable text of `prefKey` is kept under first.
  static std::string UnreadableKey(std::string_view prefKey) { return std::string(prefKey) + ".unreadable"; }
  static constexpr int kMaxUnreadableCopies = 3;
  static constexpr size_t kMaxUnreadableBytes = 64 * 1024;

 private:
  // Copies `text` aside (bounded) and logs one error: `partly` says the rest of the record was
  // loaded, otherwise the defaults are used.
  static void KeepUnreadable(engine::PreferenceStore& store, const std::string& key, const std::string& text,
                             const std::string& reason, bool partly);
  static std::string PartlyReadReason(const std::vector<ReadContext::Failure>& failures, bool trailing);

  // Members of the record itself that did not read take the default record's value; parts
  // further in keep their type's value, and list elements are already left out.
  template <class TData>
  static void TakeDefaults(TData& data, const TData& defaults, const std::vector<ReadContext::Failure>& failures) {
    for (const auto& failure : failures) {
      std::apply(
          [&](const auto&... member) {
            ((member.name == failure.member ? void(data.*member.pointer = defaults.*member.pointer) : void()), ...);
          },
          RecordMembers<TData>::Get());
    }
  }
  static size_t SizeHint(const engine::PreferenceStore& store, std::string_view key);
};

}  // namespace PersistentStorage
