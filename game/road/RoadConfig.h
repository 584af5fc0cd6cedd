// Tuning of the endless road: belt speeds and the number and length of its segments.
// An authored, read-only configuration record (assets/config/RoadConfig.json).
#pragma once

#include "persistent_storage/Members.h"

#include <cstdint>
#include <string_view>

namespace Plugins::Code::Levels::Configs {

class RoadConfig {
 public:
  static constexpr std::string_view kRecordName = "RoadConfig";

  // The authored values, named as in the asset; initialisers are the values before authoring.
  struct Values {
    float tappedSpeed = 10.f;    // belt speed while the bonus is above 1, units per second
    float nonTappedSpeed = 6.f;  // belt speed while the bonus is exactly 1, units per second
    int32_t platformCount = 2;   // number of segments in the belt
    float platformSize = 10.f;   // length of one segment along z

    // Every segment is built at start, so their number is bounded; a segment has a length.
    static constexpr auto Members() {
      using PersistentStorage::Member;
      return PersistentStorage::MemberList(Member("tappedSpeed", &Values::tappedSpeed).Within(0, 200),
                                           Member("nonTappedSpeed", &Values::nonTappedSpeed).Within(0, 200),
                                           Member("platformCount", &Values::platformCount).Within(1, 1000),
                                           Member("platformSize", &Values::platformSize).Within(0.1, 1000));
    }
    friend bool operator==(const Values&, const Values&) = default;
  };

  RoadConfig() = default;
  explicit RoadConfig(const Values& authored) : values(authored) {}

  float TappedSpeed() const { return values.tappedSpeed; }
  float NonTappedSpeed() const { return values.nonTappedSpeed; }
  int32_t PlatformCount() const { return values.platformCount; }
  float PlatformSize() const { return values.platformSize; }

  const Values& GetValues() const { return values; }

 private:
  Values values;
};

}  // namespace Plugins::Code::Levels::Configs
