// Keeps the player's sound settings in the preference store under "SoundSettings".
#pragma once

#include "game/storage/SoundSettings.h"
#include "persistent_storage/PlainStorageObject.h"

#include <string_view>

namespace Plugins::Code::StorageObjects {

class SoundSettingsStorageObject : public PersistentStorage::PlainStorageObject<Audio::SoundSettings> {
 public:
  static constexpr std::string_view kPrefKey = "SoundSettings";

  SoundSettingsStorageObject() : PlainStorageObject(Audio::SoundSettings{}) {}

  std::string_view PrefKey() const override { return kPrefKey; }
};

}  // namespace Plugins::Code::StorageObjects
