// The numbers of one weapon level: burst timing, bullets, damage and money per hit.
// An authored, read-only configuration record; one per weapon level, all of them in the
// list of assets/config/WeaponConfig.json.
#pragma once

#include "persistent_storage/Members.h"

#include <cstdint>
#include <string_view>

namespace Plugins::Code::User::Weapons {

class WeaponConfig {
 public:
  static constexpr std::string_view kRecordName = "WeaponConfig";

  // The authored values, named as in the asset; initialisers are the values before authoring.
  struct Values {
    int32_t level = 0;               // the weapon level this record describes
    float burstRate = 0.f;           // base frequency of bursts, bursts per second
    float fireRate = 0.f;            // delay before each bullet of a burst, seconds (a duration, not a rate)
    int32_t bulletInBurstCount = 0;  // bullets per burst
    int32_t damage = 0;              // damage of one bullet
    float moneyPerHit = 0.f;         // money per hit before the income multiplier; also the kill reward factor
    float multiplier = 0.f;          // factor of an authoring command on moneyPerHit; never read in play

    // Ranges keep a weapon that fires: the pause divides by burstRate, and a burst needs a
    // bullet that does damage.
    static constexpr auto Members() {
      using PersistentStorage::Member;
      return PersistentStorage::MemberList(Member("level", &Values::level).Within(0, 1000),
                                           Member("burstRate", &Values::burstRate).Within(0.01, 1000),
                                           Member("fireRate", &Values::fireRate).Within(0, 60),
                                           Member("bulletInBurstCount", &Values::bulletInBurstCount).Within(1, 100),
                                           Member("damage", &Values::damage).Within(1, 1e6),
                                           Member("moneyPerHit", &Values::moneyPerHit).Within(0, 1e6),
                                           Member("multiplier", &Values::multiplier).Within(0, 1e6));
    }
    friend bool operator==(const Values&, const Values&) = default;
  };

  WeaponConfig() = default;
  explicit WeaponConfig(const Values& authored) : values(authored) {}

  int32_t Level() const { return values.level; }
  float BurstRate() const { return values.burstRate; }
  float FireRate() const { return values.fireRate; }
  int32_t BulletInBurstCount() const { return values.bulletInBurstCount; }
  int32_t Damage() const { return values.damage; }
  float MoneyPerHit() const { return values.moneyPerHit; }

  const Values& GetValues() const { return values; }

 private:
  Values values;
};

}  // namespace Plugins::Code::User::Weapons
