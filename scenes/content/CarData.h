// assets/content/Car.json: the player's car. Its bodies are models, each with the places of
// its axles and how it lifts while the player taps; its stages are the car levels in order
// (a stage's level is its place in the list), each showing the parts it turns on, hiding the
// parts it turns off, and putting the wheels where its body has them.
//
//   "bodies": [{"name": "Compact", "wheelPointLeft": [0, 0.28, 0.8], ..., "parts": [...]}],
//   "stages": [{"name": "Compact", "turnOn": ["Compact"], "turnOff": [], "body": "Compact"}]
#pragma once

#include "engine/tween/Ease.h"
#include "persistent_storage/Members.h"
#include "scenes/content/EffectData.h"
#include "scenes/content/PartData.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace scenes::content {

struct WeaponMountData {
  Xyz position;            // on the roof, in the car's space
  ColliderData collider;   // where a detail dropped on the weapon lands

  static constexpr auto Members() {
    using PersistentStorage::Member;
    return PersistentStorage::MemberList(Member("position", &WeaponMountData::position),
                                         Member("collider", &WeaponMountData::collider));
  }
};

// One axle and its wheels; they spin about the axle's x axis, and the stages move the axle of
// each side to their body's wheel point of that side.
struct AxleData {
  std::string name;
  Plugins::Code::WheelMarker::WheelOrder side = Plugins::Code::WheelMarker::WheelOrder::Left;
  Xyz position;
  std::vector<PartData> parts;

  static constexpr auto Members() {
    using PersistentStorage::Member;
    return PersistentStorage::MemberList(Member("name", &AxleData::name), Member("side", &AxleData::side),
                                         Member("position", &AxleData::position), Member("parts", &AxleData::parts));
  }
};

struct CarBodyData {
  std::string name;
  Rgba color;  // of parts without their own
  Xyz wheelPointLeft;
  Xyz wheelPointRight;
  bool flyOnTap = false;  // lifts the car while the player taps
  Xyz flyOffset;
  float flyTime = 0.f;
  engine::EaseKind flyEase = engine::EaseKind::OutBack;
  std::vector<PartData> parts;

  static constexpr auto Members() {
    using PersistentStorage::Member;
    return PersistentStorage::MemberList(Member("name", &CarBodyData::name), Member("color", &CarBodyData::color),
                                         Member("wheelPointLeft", &CarBodyData::wheelPointLeft),
                                         Member("wheelPointRight", &CarBodyData::wheelPointRight),
                                         Member("flyOnTap", &CarBodyData::flyOnTap), Member("flyOffset", &CarBodyData::flyOffset),
                                         Member("flyTime", &CarBodyData::flyTime).Within(0, 10), Member("flyEase", &CarBodyData::flyEase),
                                         Member("parts", &CarBodyData::parts));
  }
};

struct CarStageData {
  std::string name;
  std::vector<std::string> turnOn;   // bodies shown (and shaken) at this stage
  std::vector<std::string> turnOff;  // bodies it replaces
  std::string body;                  // the body whose wheel points place the wheels
  // Cells of the workshop board open from this stage on (the board grows with the car);
  // left out on every stage, the whole board is open from the start.
  std::optional<int> workshopCells;

  static constexpr auto Members() {
    using PersistentStorage::Member;
    return PersistentStorage::MemberList(Member("name", &CarStageData::name), Member("turnOn", &CarStageData::turnOn),
                                         Member("turnOff", &CarStageData::turnOff), Member("body", &CarStageData::body),
                                         Member("workshopCells", &CarStageData::workshopCells));
  }
};

struct CarData {
  static constexpr std::string_view kFileName = "Car";
  ColliderData collider;               // where a detail dropped on the car lands
  std::vector<PartData> parts;         // stays with the car whatever its stage (its shadow)
  WeaponMountData weaponMount;
  std::vector<AxleData> axles;
  std::vector<EffectData> tappedEffects;  // played while the player taps
  std::vector<CarBodyData> bodies;
  std::vector<CarStageData> stages;
  // The order in which the board's cells open, as [x, z] cells; cells it leaves out open
  // after these, in the board's own order.
  std::vector<std::vector<int>> workshopOpenOrder;

  static constexpr auto Members() {
    using PersistentStorage::Member;
    return PersistentStorage::MemberList(Member("collider", &CarData::collider), Member("parts", &CarData::parts),
                                         Member("weaponMount", &CarData::weaponMount), Member("axles", &CarData::axles),
                                         Member("tappedEffects", &CarData::tappedEffects),
                                         Member("bodies", &CarData::bodies), Member("stages", &CarData::stages),
                                         Member("workshopOpenOrder", &CarData::workshopOpenOrder));
  }
};

}  // namespace scenes::content
