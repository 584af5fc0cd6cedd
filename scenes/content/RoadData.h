// assets/content/Road.json: one road segment. Every segment carries the surface; of its looks
// (the verges and what stands on them) it shows one at a time, chosen anew each time the road
// recycles it. A look may come with progress: it is chosen only while the player's kill count
// is at least `fromKills` and, when `untilKills` is set, below it; the ranges together hold every
// kill count from 0 on (checked at start-up). The parts are authored for
// a segment of `length` units along z; the segment is stretched to the configured segment
// length, so the belt stays seamless.
#pragma once

#include "persistent_storage/Members.h"
#include "scenes/content/PartData.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace scenes::content {

struct RoadLookData {
  std::string name;
  int32_t fromKills = 0;
  std::optional<int32_t> untilKills;
  std::vector<PartData> parts;

  static constexpr auto Members() {
    using PersistentStorage::Member;
    return PersistentStorage::MemberList(Member("name", &RoadLookData::name), Member("fromKills", &RoadLookData::fromKills).Within(0, 1000000000),
                                         Member("untilKills", &RoadLookData::untilKills).Within(0, 1000000000),
                                         Member("parts", &RoadLookData::parts));
  }
};

// How many segments in a row one look holds before the road passes to the next (drawn
// between the two for each stretch); 1 and 1: every segment picks its own look.
struct RoadStretchData {
  int32_t minSegments = 1;
  int32_t maxSegments = 1;
  static constexpr auto Members() {
    using PersistentStorage::Member;
    return PersistentStorage::MemberList(Member("minSegments", &RoadStretchData::minSegments).Within(1, 1000),
                                         Member("maxSegments", &RoadStretchData::maxSegments).Within(1, 1000));
  }
};

struct RoadData {
  static constexpr std::string_view kFileName = "Road";
  float length = 0.f;
  std::vector<PartData> surface;
  std::vector<RoadLookData> looks;
  RoadStretchData stretch;

  static constexpr auto Members() {
    using PersistentStorage::Member;
    return PersistentStorage::MemberList(Member("length", &RoadData::length).Within(0.01, 10000), Member("surface", &RoadData::surface),
                                         Member("looks", &RoadData::looks), Member("stretch", &RoadData::stretch));
  }
};

}  // namespace scenes::content
