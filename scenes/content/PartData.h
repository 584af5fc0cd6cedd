// The look of authored things, as data: a model is a list of parts, each either one of the
// renderer's unit shapes (a box, a cylinder, ...) with its colour, place, turn and size, or a
// group of parts placed together. A part may repeat: every copy is the one before it moved
// by `repeat.position` and turned by `repeat.rotation` about its parent's origin (the teeth
// of a gear, a row of posts).
//
//   {"name": "Tooth", "shape": "Box", "position": [0, 0.05, 0.1], "size": [0.04, 0.1, 0.04],
//    "repeat": {"count": 8, "rotation": [0, 45, 0]}}
//
// A part without a colour takes the colour of the group around it, and at the top the
// colour of its model (a detail level's colour, an enemy's paint).
#pragma once

#include "persistent_storage/Members.h"
#include "scenes/content/ContentValues.h"

#include <optional>
#include <string>
#include <vector>

namespace scenes::content {

struct RepeatData {
  int32_t count = 1;      // copies in all, the first one included
  Xyz position;           // move from one copy to the next, in the parent's space
  Xyz rotation;           // turn from one copy to the next (degrees), about the parent's origin

  static constexpr auto Members() {
    using PersistentStorage::Member;
    return PersistentStorage::MemberList(Member("count", &RepeatData::count).Within(1, 1000), Member("position", &RepeatData::position),
                                         Member("rotation", &RepeatData::rotation));
  }
};

struct PartData {
  std::string name;                        // default: the shape's name, or "Group"
  std::optional<engine::MeshShape> shape;  // none: a group of `parts`
  std::optional<Rgba> color;               // none: the colour around it
  bool unlit = false;                      // keeps its colour whatever the light (lamps, glows)
  Xyz position;
  Xyz rotation;                            // Euler angles, degrees
  Xyz size{1.f};                           // a shape's size (unit shapes are 1 across); a group's scale
  std::vector<PartData> parts;             // a group's parts; a shape holds none
  std::optional<RepeatData> repeat;

  static constexpr auto Members() {
    using PersistentStorage::Member;
    return PersistentStorage::MemberList(Member("name", &PartData::name), Member("shape", &PartData::shape),
                                         Member("color", &PartData::color), Member("unlit", &PartData::unlit),
                                         Member("position", &PartData::position), Member("rotation", &PartData::rotation),
                                         Member("size", &PartData::size), Member("parts", &PartData::parts),
                                         Member("repeat", &PartData::repeat));
  }
};

// A box collider: its centre and size in its node's space.
struct ColliderData {
  Xyz center;
  Xyz size{1.f};

  static constexpr auto Members() {
    using PersistentStorage::Member;
    return PersistentStorage::MemberList(Member("center", &ColliderData::center), Member("size", &ColliderData::size));
  }
};

}  // namespace scenes::content
