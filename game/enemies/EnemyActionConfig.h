// Movement and detachable-part tuning shared by all enemies.
// An authored, read-only configuration record (assets/config/EnemyActionConfig.json).
#pragma once

#include "engine/core/Math.h"
#include "engine/core/Random.h"
#include "persistent_storage/Members.h"

#include <array>
#include <cstdint>
#include <string_view>

namespace Plugins::Code::Enemies::Configs {

class EnemyActionConfig {
 public:
  static constexpr std::string_view kRecordName = "EnemyActionConfig";
  // Named by the design (through GetRandomOvertakeTime, which nothing calls), read by nothing
  // in the game: kept in the record, left out of the file.
  static constexpr std::array<std::string_view, 2> kReadByNothing{"timeToOvertakeMin", "timeToOvertakeMax"};

  // The authored values, named as in the asset; initialisers are the values before authoring.
  struct Values {
    float timeToMoveMin = 0.f;                                         // shortest arrival and departure duration, seconds
    float timeToMoveMax = 0.f;                                         // longest arrival and departure duration, seconds
    float timeToOvertakeMin = 0.f;                                     // shortest overtake duration, seconds
    float timeToOvertakeMax = 0.f;                                     // longest overtake duration, seconds
    float maxOverTakeRange = 0.f;                                      // largest z an enemy on the road reaches
    float minOverTakeRange = 0.f;                                      // smallest z an enemy on the road reaches
    float overTakeSpeed = 0.f;                                         // drift speed along z, units per second
    float additionalHp = 0.f;                                          // extra hit points per enemy killed so far
    engine::Vec3 partFallOffStartForce = engine::Vec3{0.f, 0.f, 0.f};  // first push of a part that falls off
    engine::Vec3 partFallOffForce = engine::Vec3{0.f, 0.f, 0.f};       // push of a part that falls off
    engine::Vec3 partTorqueForce = engine::Vec3{0.f, 0.f, 0.f};        // spin of a part that falls off

    // Enemies only get tougher (additionalHp >= 0); forces stay where physics keeps finite.
    static constexpr auto Members() {
      using PersistentStorage::Member;
      return PersistentStorage::MemberList(Member("timeToMoveMin", &Values::timeToMoveMin).Within(0, 3600),
                                           Member("timeToMoveMax", &Values::timeToMoveMax).Within(0, 3600),
                                           Member("timeToOvertakeMin", &Values::timeToOvertakeMin).Within(0, 3600),
                                           Member("timeToOvertakeMax", &Values::timeToOvertakeMax).Within(0, 3600),
                                           Member("maxOverTakeRange", &Values::maxOverTakeRange).Within(-1000, 1000),
                                           Member("minOverTakeRange", &Values::minOverTakeRange).Within(-1000, 1000),
                                           Member("overTakeSpeed", &Values::overTakeSpeed).Within(0, 1000),
                                           Member("additionalHp", &Values::additionalHp).Within(0, 1e6),
                                           Member("partFallOffStartForce", &Values::partFallOffStartForce).Within(-1e5, 1e5),
                                           Member("partFallOffForce", &Values::partFallOffForce).Within(-1e5, 1e5),
                                           Member("partTorqueForce", &Values::partTorqueForce).Within(-1e5, 1e5));
    }
    friend bool operator==(const Values&, const Values&) = default;
  };

  EnemyActionConfig() = default;
  explicit EnemyActionConfig(const Values& authored) : values(authored) {}

  float MAXOverTakeRange() const { return values.maxOverTakeRange; }
  float MINOverTakeRange() const { return values.minOverTakeRange; }
  float OverTakeSpeed() const { return values.overTakeSpeed; }
  float AdditionalHp() const { return values.additionalHp; }
  engine::Vec3 PartFallOffStartForce() const { return values.partFallOffStartForce; }
  engine::Vec3 PartFallOffForce() const { return values.partFallOffForce; }
  engine::Vec3 PartTorqueForce() const { return values.partTorqueForce; }

  // Uniform in [timeToMoveMin, timeToMoveMax], both ends included.
  float GetRandomMoveTime() const { return engine::Random::Range(values.timeToMoveMin, values.timeToMoveMax); }
  // Uniform in [timeToOvertakeMin, timeToOvertakeMax], both ends included.
  float GetRandomOvertakeTime() const {
    return engine::Random::Range(values.timeToOvertakeMin, values.timeToOvertakeMax);
  }

  const Values& GetValues() const { return values; }

 private:
  Values values;
};

}  // namespace Plugins::Code::Enemies::Configs
