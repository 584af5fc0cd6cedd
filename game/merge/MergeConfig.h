// Tuning of dragging and merging details: ray masks and the appear shake.
// An authored, read-only configuration record (assets/config/MergeConfig.json).
#pragma once

#include "engine/physics/PhysicsLayerMask.h"
#include "engine/tween/Ease.h"
#include "game/base/NamedLayerMask.h"
#include "persistent_storage/Members.h"

#include <cstdint>
#include <string_view>

namespace Plugins::Code::Levels::Configs {

class MergeConfig {
 public:
  static constexpr std::string_view kRecordName = "MergeConfig";

  // The authored values, named as in the asset; initialisers are the values before authoring.
  struct Values {
    PhysicsLayers::NamedLayerMask draggableMask{};  // layers the drag ray is cast against, by name
    PhysicsLayers::NamedLayerMask dropMask{};       // layers the drop ray is cast against, by name
    float shakeForce = 0.5f;                                              // strength of the appear shake
    float shakeTime = 0.25f;                                              // duration of the appear shake, seconds
    int32_t shakeVibrato = 1;                                             // vibrato of the appear shake
    engine::EaseKind shakeEase = engine::EaseKind::OutBack;               // easing of the appear shake

    // An empty mask would make every detail undraggable or undroppable: a mask names one
    // layer at least.
    static constexpr auto Members() {
      using PersistentStorage::Member;
      return PersistentStorage::MemberList(Member("draggableMask", &Values::draggableMask).Within(1, PhysicsLayers::kCount),
                                           Member("dropMask", &Values::dropMask).Within(1, PhysicsLayers::kCount),
                                           Member("shakeForce", &Values::shakeForce).Within(0, 100),
                                           Member("shakeTime", &Values::shakeTime).Within(0, 60),
                                           Member("shakeVibrato", &Values::shakeVibrato).Within(0, 1000),
                                           Member("shakeEase", &Values::shakeEase));
    }
    friend bool operator==(const Values&, const Values&) = default;
  };

  MergeConfig() = default;
  explicit MergeConfig(const Values& authored) : values(authored) {}

  engine::PhysicsLayerMask DraggableMask() const { return values.draggableMask.mask; }
  engine::PhysicsLayerMask DropMask() const { return values.dropMask.mask; }
  float ShakeForce() const { return values.shakeForce; }
  float ShakeTime() const { return values.shakeTime; }
  int32_t ShakeVibrato() const { return values.shakeVibrato; }
  engine::EaseKind ShakeEase() const { return values.shakeEase; }

  const Values& GetValues() const { return values; }

 private:
  Values values;
};

}  // namespace Plugins::Code::Levels::Configs
