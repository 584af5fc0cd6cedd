// Starting values of a new game and the rise of the detail price.
// An authored, read-only configuration record (assets/config/PlayerDataConfig.json).
#pragma once

#include "persistent_storage/Members.h"

#include <cstdint>
#include <string_view>

namespace Plugins::Code::User::SO {

class PlayerDataConfig {
 public:
  static constexpr std::string_view kRecordName = "PlayerDataConfig";
  // Refused when its file is missing: before authoring a detail costs nothing and never gets dearer.
  static constexpr bool kRequired = true;

  // The authored values, named as in the asset; initialisers are the values before authoring.
  struct Values {
    int32_t weaponLevel = 0;                     // weapon level of a new game
    int32_t carLevel = 0;                        // car level of a new game
    int32_t money = 0;                           // money of a new game
    int32_t additionalDetailCost = 0;            // rise of the detail price per detail bought
    int32_t startDetailCost = 0;                 // detail price of a new game
    float startEnemyDeathBonusMultiplier = 1.f;  // IncomeMultiplier of a new game
    float startFireRateMultiplier = 1.f;         // FireRateMultiplier of a new game

    // A new game must earn and fire: both multipliers above 0; prices only rise.
    static constexpr auto Members() {
      using PersistentStorage::Member;
      return PersistentStorage::MemberList(Member("weaponLevel", &Values::weaponLevel).Within(0, 1000),
                                           Member("carLevel", &Values::carLevel).Within(0, 1000),
                                           Member("money", &Values::money).Within(0, 1e9),
                                           Member("additionalDetailCost", &Values::additionalDetailCost).Within(0, 1e6),
                                           Member("startDetailCost", &Values::startDetailCost).Within(0, 1e9),
                                           Member("startEnemyDeathBonusMultiplier", &Values::startEnemyDeathBonusMultiplier).Within(0.01, 1000),
                                           Member("startFireRateMultiplier", &Values::startFireRateMultiplier).Within(0.01, 1000));
    }
    friend bool operator==(const Values&, const Values&) = default;
  };

  PlayerDataConfig() = default;
  explicit PlayerDataConfig(const Values& authored) : values(authored) {}

  int32_t WeaponLevel() const { return values.weaponLevel; }
  int32_t CarLevel() const { return values.carLevel; }
  int32_t Money() const { return values.money; }
  int32_t AdditionalDetailCost() const { return values.additionalDetailCost; }
  int32_t StartDetailCost() const { return values.startDetailCost; }
  float StartEnemyDeathBonusMultiplier() const { return values.startEnemyDeathBonusMultiplier; }
  float StartFireRateMultiplier() const { return values.startFireRateMultiplier; }

  const Values& GetValues() const { return values; }

 private:
  Values values;
};

}  // namespace Plugins::Code::User::SO
