// assets/content/Box.json: the look of the detail box on the table: an open bin (its parts,
// from its base centre) and what is seen inside it while it keeps something.
//
//   {"parts": [{"name": "Wall", "shape": "Box", "position": [0, 0.11, -0.15], "size": [0.32, 0.22, 0.02]}],
//    "contents": [{"shape": "Box", "color": "#e8453c", "position": [0.05, 0.12, 0.04], "size": [0.1, 0.1, 0.1]}]}
#pragma once

#include "persistent_storage/Members.h"
#include "scenes/content/PartData.h"

#include <string_view>
#include <vector>

namespace scenes {

struct BoxData {
  static constexpr std::string_view kFileName = "Box";
  engine::Color color = engine::Color::Rgb(0x3b7fe8);  // what parts without a colour take
  std::vector<content::PartData> parts;
  std::vector<content::PartData> contents;

  static constexpr auto Members() {
    using PersistentStorage::Member;
    return PersistentStorage::MemberList(Member("parts", &BoxData::parts), Member("contents", &BoxData::contents));
  }
};

}  // namespace scenes
