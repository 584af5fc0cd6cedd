// Tuning of the player car: evade motion, wheel spin, body shake and weapon turning.
// An authored, read-only configuration record (assets/config/PlayerActionsConfig.json).
#pragma once

#include "engine/core/Math.h"
#include "persistent_storage/Members.h"

#include <array>
#include <cstdint>
#include <string_view>

namespace Plugins::Code::User::SO {

class PlayerActionsConfig {
 public:
  static constexpr std::string_view kRecordName = "PlayerActionsConfig";
  // Named by the design, read by nothing in the game: kept in the record, left out of the file.
  static constexpr std::array<std::string_view, 3> kReadByNothing{"timeToMoveInEnd", "evadeDelayMax", "evadeDelayMin"};
  // Refused when its file is missing: before authoring the car neither shakes nor evades.
  static constexpr bool kRequired = true;

  // The authored values, named as in the asset; initialisers are the values before authoring.
  struct Values {
    float timeToMoveInEnd = 0.f;                                              // read by nothing in the game
    float timeToEvade = 0.f;                                                  // total duration of the evade motion, seconds
    float evadeDelayMax = 0.f;                                                // read by nothing in the game
    float evadeDelayMin = 0.f;                                                // read by nothing in the game
    engine::Vec3 evadeAngle = engine::Vec3{0.f, 0.f, 0.f};                    // tilt of the evade motion, degrees
    engine::Vec3 evadeOffset = engine::Vec3{0.f, 0.f, 0.f};                   // displacement of the evade motion, world units
    engine::Vec3 tappedWheelsRotateSpeed = engine::Vec3{5.66f, 0.f, 0.f};     // wheel spin while the bonus is above 1, degrees per frame
    engine::Vec3 nonTappedWheelsRotateSpeed = engine::Vec3{3.66f, 0.f, 0.f};  // wheel spin while the bonus is 1, degrees per frame
    float carBodyShakeForce = 0.f;                                            // body shake strength while the bonus is 1
    float carBodyShakeTappedForce = 0.f;                                      // body shake strength while the bonus is above 1
    float carBodyShakeTime = 0.f;                                             // duration of one shake cycle, seconds
    float weaponRotationSpeed = 0.f;                                          // the weapon's turning factor, degrees per second

    // Angles within a turn, offsets and shakes within the scene, durations within an hour.
    static constexpr auto Members() {
      using PersistentStorage::Member;
      return PersistentStorage::MemberList(Member("timeToMoveInEnd", &Values::timeToMoveInEnd).Within(0, 3600),
                                           Member("timeToEvade", &Values::timeToEvade).Within(0, 60),
                                           Member("evadeDelayMax", &Values::evadeDelayMax).Within(0, 3600),
                                           Member("evadeDelayMin", &Values::evadeDelayMin).Within(0, 3600),
                                           Member("evadeAngle", &Values::evadeAngle).Within(-360, 360),
                                           Member("evadeOffset", &Values::evadeOffset).Within(-100, 100),
                                           Member("tappedWheelsRotateSpeed", &Values::tappedWheelsRotateSpeed).Within(-3600, 3600),
                                           Member("nonTappedWheelsRotateSpeed", &Values::nonTappedWheelsRotateSpeed).Within(-3600, 3600),
                                           Member("carBodyShakeForce", &Values::carBodyShakeForce).Within(0, 100),
                                           Member("carBodyShakeTappedForce", &Values::carBodyShakeTappedForce).Within(0, 100),
                                           Member("carBodyShakeTime", &Values::carBodyShakeTime).Within(0, 60),
                                           Member("weaponRotationSpeed", &Values::weaponRotationSpeed).Within(0, 1e4));
    }
    friend bool operator==(const Values&, const Values&) = default;
  };

  PlayerActionsConfig() = default;
  explicit PlayerActionsConfig(const Values& authored) : values(authored) {}

  float TimeToMoveInEnd() const { return values.timeToMoveInEnd; }
  float TimeToEvade() const { return values.timeToEvade; }
  float EvadeDelayMax() const { return values.evadeDelayMax; }
  float EvadeDelayMin() const { return values.evadeDelayMin; }
  engine::Vec3 EvadeAngle() const { return values.evadeAngle; }
  engine::Vec3 EvadeOffset() const { return values.evadeOffset; }
  engine::Vec3 TappedWheelsRotateSpeed() const { return values.tappedWheelsRotateSpeed; }
  engine::Vec3 NonTappedWheelsRotateSpeed() const { return values.nonTappedWheelsRotateSpeed; }
  float CarBodyShakeForce() const { return values.carBodyShakeForce; }
  float CarBodyShakeTappedForce() const { return values.carBodyShakeTappedForce; }
  float CarBodyShakeTime() const { return values.carBodyShakeTime; }
  float WeaponRotationSpeed() const { return values.weaponRotationSpeed; }

  const Values& GetValues() const { return values; }

 private:
  Values values;
};

}  // namespace Plugins::Code::User::SO
