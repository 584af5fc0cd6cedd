// Keeps the player's progress record in the preference store under "PlayerStorageObject".
#pragma once

#include "game/storage/PlayerData.h"
#include "persistent_storage/PlainStorageObject.h"

#include <string_view>

namespace Plugins::Code::StorageObjects {

// Binds the progress record to its fixed preference key; the creator supplies the default record
// and, if wanted, the two hooks, and all three go to the storage base. Under a changed key,
// progress saved earlier would not be found.
class PlayerStorageObject : public PersistentStorage::PlainStorageObject<User::PlayerData> {
 public:
  static constexpr std::string_view kPrefKey = "PlayerStorageObject";

  explicit PlayerStorageObject(User::PlayerData defaultData, AfterLoadingHook afterLoading = {},
                               BeforeSavingHook beforeSaving = {})
      : PlainStorageObject(std::move(defaultData), std::move(afterLoading), std::move(beforeSaving)) {}

  std::string_view PrefKey() const override { return kPrefKey; }
};

}  // namespace Plugins::Code::StorageObjects
