// The player's choice of sound: music and effects, each on or off. Kept in the preference
// store under its own key (SoundSettingsStorageObject), apart from the progress record, so
// that starting over keeps it and it never rides along with a saved game.
#pragma once

#include "persistent_storage/Members.h"

namespace Plugins::Code::Audio {

struct SoundSettings {
  bool Music = true;
  bool Effects = true;

  static constexpr auto Members() {
    using PersistentStorage::Member;
    return PersistentStorage::MemberList(Member("Music", &SoundSettings::Music),
                                         Member("Effects", &SoundSettings::Effects));
  }
  friend bool operator==(const SoundSettings&, const SoundSettings&) = default;
};

}  // namespace Plugins::Code::Audio
