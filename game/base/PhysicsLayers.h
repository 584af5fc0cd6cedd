// The physics layers of the game scene. Ray casts and drag and drop masks are built from
// these numbers, so every collider in the scene code names its layer through them; assets
// name them by the names below (see NamedLayerMask.h).
#pragma once

#include <iterator>
#include <optional>
#include <string_view>

namespace Plugins::Code::PhysicsLayers {

inline constexpr int Default = 0;
inline constexpr int Road = 1;         // road segments (fallen parts land on them)
inline constexpr int Car = 2;          // the car upgrade's drop target
inline constexpr int Weapon = 3;       // the weapon upgrade's drop target
inline constexpr int Enemy = 4;        // enemy bodies: bullets hit these
inline constexpr int Bullet = 5;
inline constexpr int DragSurface = 6;  // the plane details slide on while dragged
inline constexpr int Detail = 7;
inline constexpr int DetailBox = 8;
inline constexpr int Part = 9;         // detachable enemy parts

// The names designers write for the layers, by layer number.
inline constexpr std::string_view kNames[] = {"Default", "Road",        "Car",    "Weapon",    "Enemy",
                                              "Bullet",  "DragSurface", "Detail", "DetailBox", "Part"};
inline constexpr int kCount = static_cast<int>(std::size(kNames));
static_assert(kNames[Road] == "Road" && kNames[DragSurface] == "DragSurface" && kNames[Part] == "Part" &&
              kCount == Part + 1);

// The layer a name stands for (exact spelling), or nullopt.
constexpr std::optional<int> FromName(std::string_view name) {
  for (int layer = 0; layer < kCount; ++layer)
    if (kNames[layer] == name) return layer;
  return std::nullopt;
}

}  // namespace Plugins::Code::PhysicsLayers
