// The storage example's own record and its storage object, kept under "PlayerData" beside
// (and apart from) the game's progress record.
#pragma once

#include "persistent_storage/Members.h"
#include "persistent_storage/PlainStorageObject.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace PersistentStorage::Example {

namespace Records {

// A made-up player record: what the example shows, edits, saves and loads.
struct PlayerData {
  float Health = 0.f;
  float Armor = 0.f;
  int32_t Money = 0;
  std::vector<std::string> Achievements;

  static constexpr auto Members() {
    return MemberList(Member("Health", &PlayerData::Health), Member("Armor", &PlayerData::Armor),
                      Member("Money", &PlayerData::Money), Member("Achievements", &PlayerData::Achievements));
  }
  friend bool operator==(const PlayerData&, const PlayerData&) = default;
};

}  // namespace Records

class PlayerStorageObject : public PlainStorageObject<Records::PlayerData> {
 public:
  using PlayerData = Records::PlayerData;
  static constexpr std::string_view kPrefKey = "PlayerData";

  explicit PlayerStorageObject(PlayerData defaultData, AfterLoadingHook afterLoading = {},
                               BeforeSavingHook beforeSaving = {})
      : PlainStorageObject(std::move(defaultData), std::move(afterLoading), std::move(beforeSaving)) {}

  std::string_view PrefKey() const override { return kPrefKey; }
};

}  // namespace PersistentStorage::Example
