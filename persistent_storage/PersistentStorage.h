// Loads storage objects from the preference store and saves them back as JSON text.
//
// Load: the text under PrefKey is read into Data; when the key is absent the defaults are
// loaded (nothing is written until the first Save). Text that cannot be read as the record
// (not JSON, the text null, a member of the wrong type, nesting too deep) is first copied to
// "<PrefKey>.unreadable" (a later, different unreadable text goes to ".unreadable.2" and so on,
// so no copy is ever overwritten), one error is logged, and the load goes on as for an absent
// key. Either way AfterLoading runs. Save: BeforeSaving runs, then the whole record replaces
// the text under PrefKey in memory; the store's end of frame commits it.
#pragma once

#include "engine/platform/PreferenceStore.h"
#include "persistent_storage/IStorageObject.h"
#include "persistent_storage/JsonCodec.h"

#include <concepts>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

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
    if (const std::string* text = store.Find(key)) {
      std::string error;
      if (std::optional<TData> data = FromJson<TData>(*text, error)) {
        storageObject.SetData(std::move(*data));
        loaded = true;
      } else {
        KeepUnreadable(store, key, std::string(*text), error);
      }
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
  static S& Save(S& storageObject, engine::PreferenceStore& store) {
    storageObject.BeforeSaving();
    std::string text;
    text.reserve(SizeHint(store, storageObject.PrefKey()));
    AppendJson(text, storageObject.Data());
    store.SetString(storageObject.PrefKey(), std::move(text));
    return storageObject;
  }

  // The key an unreadable text of `prefKey` is kept under first.
  static std::string UnreadableKey(std::string_view prefKey) { return std::string(prefKey) + ".unreadable"; }

 private:
  static void KeepUnreadable(engine::PreferenceStore& store, const std::string& key, std::string text,
                             const std::string& reason);
  static size_t SizeHint(const engine::PreferenceStore& store, std::string_view key);
};

}  // namespace PersistentStorage
