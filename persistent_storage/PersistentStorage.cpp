#include "persistent_storage/PersistentStorage.h"

#include "engine/core/Log.h"

namespace PersistentStorage {

void PersistentStorage::KeepUnreadable(engine::PreferenceStore& store, const std::string& key, std::string text,
                                       const std::string& reason) {
  std::string target = UnreadableKey(key);
  for (int n = 2; store.HasKey(target) && *store.Find(target) != text; ++n)
    target = UnreadableKey(key) + "." + std::to_string(n);
  const bool alreadyKept = store.HasKey(target);
  if (!alreadyKept) store.SetString(target, std::move(text));
  engine::Log::Error("Stored record \"" + key + "\" cannot be read (" + reason.substr(0, 300) + "); its text " +
                     (alreadyKept ? "was already kept" : "is kept") + " under \"" + target +
                     "\" and the defaults are used");
}

size_t PersistentStorage::SizeHint(const engine::PreferenceStore& store, std::string_view key) {
  const std::string* previous = store.Find(key);
  return previous ? previous->size() + 16 : 256;
}

}  // namespace PersistentStorage
