// A record with one member of every supported kind, for the storage library's tests.
#pragma once

#include "engine/core/Math.h"
#include "engine/physics/PhysicsLayerMask.h"
#include "engine/tween/Ease.h"
#include "persistent_storage/Members.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace PersistentStorage::testing {

// The order of the names is part of the stored format: inserting one before Sleepy would change
// the meaning of a stored 2.
enum class Mood { Calm, Angry, Sleepy };  // no names known: stored as a number

struct Inner {
  // The value is not zero, so tests can tell a member that was missing from one that was read or
  // cleared as 0.
  int32_t Count = 7;
  std::optional<int32_t> Maybe;

  // Supplies the names and the order used in the text. A field left out here would not be stored,
  // and the comparison below would then show the loss after a round trip.
  static constexpr auto Members() {
    return MemberList(Member("Count", &Inner::Count), Member("Maybe", &Inner::Maybe));
  }
  friend bool operator==(const Inner&, const Inner&) = default;
};

struct Sample {
  int32_t Level = 0;
  float Money = 0.f;
  bool Flag = false;
  std::string Name = "n";
  std::optional<int32_t> Nullable;
  std::vector<int32_t> List;
  // Being optional, it can tell null from an empty list, which List cannot.
  std::optional<std::vector<Inner>> Items;
  engine::Vec3 Position{0.f};
  engine::Vec3i Cell{0};
  Inner Nested;
  engine::EaseKind Ease = engine::EaseKind::OutBack;
  Mood Temper = Mood::Calm;
  engine::PhysicsLayerMask Mask;

  // The writer test expects exactly this order and these names, so moving or renaming an entry
  // changes its expected text.
  static constexpr auto Members() {
    return MemberList(Member("Level", &Sample::Level), Member("Money", &Sample::Money), Member("Flag", &Sample::Flag),
                      Member("Name", &Sample::Name), Member("Nullable", &Sample::Nullable),
                      Member("List", &Sample::List), Member("Items", &Sample::Items),
                      Member("Position", &Sample::Position), Member("Cell", &Sample::Cell),
                      Member("Nested", &Sample::Nested), Member("Ease", &Sample::Ease),
                      Member("Temper", &Sample::Temper), Member("Mask", &Sample::Mask));
  }
  // A record whose Money is NaN is not equal even to itself, so such records must be compared
  // member by member.
  friend bool operator==(const Sample&, const Sample&) = default;
};

}  // namespace PersistentStorage::testing
