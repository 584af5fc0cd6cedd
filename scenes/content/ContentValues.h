// The small value types of the content files, in the forms a designer types by hand: points
// and sizes as [x, y, z], colours as "#rrggbb" (or "#rrggbbaa"), shapes and eases by name.
#pragma once

#include "engine/core/Math.h"
#include "engine/ui/SpriteAsset.h"
#include "engine/view/MeshRenderer.h"
#include "engine/view/SpriteRenderer.h"
#include "game/car/WheelMarker.h"
#include "persistent_storage/JsonCodec.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace scenes::content {

// A point, a size or Euler angles (degrees), written [x, y, z].
struct Xyz : engine::Vec3 {
  // Zero, so a record's point without an initializer, such as CarBodyData::flyOffset, starts at
  // the origin.
  constexpr Xyz() : engine::Vec3(0.f) {}
  constexpr Xyz(float x, float y, float z) : engine::Vec3(x, y, z) {}
  // Explicit, so a lone float does not turn into a point unnoticed.
  constexpr explicit Xyz(float all) : engine::Vec3(all) {}
  // Implicit, so engine vectors can be assigned to content members directly. Xyz is still a type
  // of its own, which lets Codec<Xyz> give it the list form without deciding how engine::Vec3 is
  // written.
  constexpr Xyz(engine::Vec3 v) : engine::Vec3(v) {}  // NOLINT: a plain point either way
};

// A colour, written "#rrggbb" or "#rrggbbaa".
struct Rgba : engine::Color {
  constexpr Rgba() = default;
  // Codec<Rgba>::Read relies on this conversion when it assigns the result of Color::Rgb to its
  // target.
  constexpr Rgba(engine::Color c) : engine::Color(c) {}  // NOLINT: a plain colour either way
};

namespace detail {

// One list of pairs serves both directions, so writing and reading cannot disagree on a name. Both
// searches take the first match, so a value or a name should appear once. N must equal the number
// of rows: more rows do not compile, while missing ones are filled with a zero value and an empty
// name, which FromName("") would then match.
template <class E, size_t N>
struct NameTable {
  std::array<std::pair<E, std::string_view>, N> entries;
  // An enumerator without a row gives "?", which the tables here do not read back.
  std::string_view Name(E e) const {
    for (const auto& [value, name] : entries)
      if (value == e) return name;
    return "?";
  }
  // The match is exact, case included: "Box" is found, "box" gives nullopt.
  std::optional<E> FromName(std::string_view text) const {
    for (const auto& [value, name] : entries)
      if (name == text) return value;
    return std::nullopt;
  }
};

// Rows are found by value, so their order is free. A new shape needs a row here and a larger count
// before files can name it. The outer braces open the NameTable, its std::array and the array
// inside that.
inline constexpr NameTable<engine::MeshShape, 6> kMeshShapes{{{
    {engine::MeshShape::Box, "Box"},
    {engine::MeshShape::Cylinder, "Cylinder"},
    {engine::MeshShape::Wedge, "Wedge"},
    {engine::MeshShape::Sphere, "Sphere"},
    {engine::MeshShape::Cone, "Cone"},
    {engine::MeshShape::Quad, "Quad"},
}}};

inline constexpr NameTable<engine::SpriteKind, 11> kSpriteKinds{{{
    {engine::SpriteKind::RoundedRect, "RoundedRect"},
    {engine::SpriteKind::Circle, "Circle"},
    {engine::SpriteKind::Hand, "Hand"},
    {engine::SpriteKind::Coin, "Coin"},
    {engine::SpriteKind::Bolt, "Bolt"},
    {engine::SpriteKind::Gear, "Gear"},
    {engine::SpriteKind::Cross, "Cross"},
    {engine::SpriteKind::Star, "Star"},
    {engine::SpriteKind::Diamond, "Diamond"},
    {engine::SpriteKind::Hexagon, "Hexagon"},
    {engine::SpriteKind::Triangle, "Triangle"},
}}};

// "Star" is also a name in kSpriteKinds; the enum type of the member being read decides which
// table is searched.
inline constexpr NameTable<engine::SpriteShape, 3> kSpriteShapes{{{
    {engine::SpriteShape::Disc, "Disc"},
    {engine::SpriteShape::Star, "Star"},
    {engine::SpriteShape::Square, "Square"},
}}};

// The spellings an axle's "side" takes in Car.json.
inline constexpr NameTable<Plugins::Code::WheelMarker::WheelOrder, 2> kWheelSides{{{
    {Plugins::Code::WheelMarker::WheelOrder::Left, "Left"},
    {Plugins::Code::WheelMarker::WheelOrder::Right, "Right"},
}}};

}  // namespace detail
}  // namespace scenes::content

namespace PersistentStorage {

// Ties the enum to its table for code that knows only the type. Like the specialisations below, it
// must be declared before the first use that would instantiate EnumNames for this enum, so a
// header with such a member includes this one.
template <>
struct EnumNames<engine::MeshShape> {
  static std::string_view Name(engine::MeshShape e) { return scenes::content::detail::kMeshShapes.Name(e); }
  static std::optional<engine::MeshShape> FromName(std::string_view t) { return scenes::content::detail::kMeshShapes.FromName(t); }
};

template <>
struct EnumNames<engine::SpriteKind> {
  static std::string_view Name(engine::SpriteKind e) { return scenes::content::detail::kSpriteKinds.Name(e); }
  static std::optional<engine::SpriteKind> FromName(std::string_view t) { return scenes::content::detail::kSpriteKinds.FromName(t); }
};

template <>
struct EnumNames<engine::SpriteShape> {
  static std::string_view Name(engine::SpriteShape e) { return scenes::content::detail::kSpriteShapes.Name(e); }
  static std::optional<engine::SpriteShape> FromName(std::string_view t) { return scenes::content::detail::kSpriteShapes.FromName(t); }
};

template <>
struct EnumNames<Plugins::Code::WheelMarker::WheelOrder> {
  static std::string_view Name(Plugins::Code::WheelMarker::WheelOrder e) { return scenes::content::detail::kWheelSides.Name(e); }
  static std::optional<Plugins::Code::WheelMarker::WheelOrder> FromName(std::string_view t) {
    return scenes::content::detail::kWheelSides.FromName(t);
  }
};

// Only declared here, since a full specialisation's members are ordinary functions and are defined
// once, in ContentValues.cpp. It applies to Xyz exactly, not to its base engine::Vec3.
template <>
struct Codec<scenes::content::Xyz> {
  static void Write(std::string& out, const scenes::content::Xyz& v);
  static bool Read(const Json& json, scenes::content::Xyz& target, ReadContext& context);
};

template <>
struct Codec<scenes::content::Rgba> {
  static void Write(std::string& out, const scenes::content::Rgba& c);
  static bool Read(const Json& json, scenes::content::Rgba& target, ReadContext& context);
};

}  // namespace PersistentStorage
