// assets/content/Road.json: one road segment. Every segment carries the surface; of its looks
// (the verges and what stands on them) it shows one at a time, chosen anew each time the road
// recycles it. The parts are authored for a segment of `length` units along z; the segment is
// stretched to the configured segment length, so the belt stays seamless.
#pragma once

#include "persistent_storage/Members.h"
#include "scenes/content/PartData.h"

#include <string>
#include <string_view>
#include <vector>

namespace scenes::content {

struct RoadLookData {
  std::string name;
  std::vector<PartData> parts;

  static constexpr auto Members() {
    using PersistentStorage::Member;
    return PersistentStorage::MemberList(Member("name", &RoadLookData::name), Member("parts", &RoadLookData::parts));
  }
};

struct RoadData {
  static constexpr std::string_view kFileName = "Road";
  float length = 0.f;
  std::vector<PartData> surface;
  std::vector<RoadLookData> looks;

  static constexpr auto Members() {
    using PersistentStorage::Member;
    return PersistentStorage::MemberList(Member("length", &RoadData::length), Member("surface", &RoadData::surface),
                                         Member("looks", &RoadData::looks));
  }
};

}  // namespace scenes::content
