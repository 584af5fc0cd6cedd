// The physics layers of the game scene. Ray casts and drag and drop masks are built from
// these numbers, so every collider in the scene code names its layer through them.
#pragma once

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

}  // namespace Plugins::Code::PhysicsLayers
