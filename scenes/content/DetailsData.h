// assets/content/Details.json: the detail levels, lowest first. Each level is a model on the
// board (its parts, in the level's colour unless a part says otherwise) and a picture in the
// box panel; the number of levels is the number of entries. The box lesson waits for a full
// board on which no two details have equal levels, which needs at least as many levels as the
// board has cells.
//
//   {"levels": [{"name": "Cube", "color": "#e8453c", "picture": {"shape": "RoundedRect"},
//                "parts": [{"shape": "Box", "position": [0, 0.13, 0], "size": [0.2, 0.2, 0.2]}]}]}
#pragma once

#include "persistent_storage/Members.h"
#include "scenes/content/PartData.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace scenes::content {

// A picture drawn by the renderer: a shape in a colour (the level's, unless set).
struct PictureData {
  engine::SpriteKind shape = engine::SpriteKind::RoundedRect;
  std::optional<Rgba> color;
  float cornerRadius = 14.f;  // reference pixels, for rounded shapes

  static constexpr auto Members() {
    using PersistentStorage::Member;
    return PersistentStorage::MemberList(Member("shape", &PictureData::shape), Member("color", &PictureData::color),
                                         Member("cornerRadius", &PictureData::cornerRadius).Within(0, 100));
  }
};

struct DetailLevelData {
  std::string name;
  Rgba color;
  PictureData picture;
  std::vector<PartData> parts;

  static constexpr auto Members() {
    using PersistentStorage::Member;
    return PersistentStorage::MemberList(Member("name", &DetailLevelData::name), Member("color", &DetailLevelData::color),
                                         Member("picture", &DetailLevelData::picture),
                                         Member("parts", &DetailLevelData::parts));
  }
};

struct DetailsData {
  static constexpr std::string_view kFileName = "Details";
  std::vector<DetailLevelData> levels;

  static constexpr auto Members() {
    using PersistentStorage::Member;
    return PersistentStorage::MemberList(Member("levels", &DetailsData::levels));
  }
};

}  // namespace scenes::content
