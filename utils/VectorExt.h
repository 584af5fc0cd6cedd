// Conversions between float and integer vectors of two and three components. Dropped
// components are simply left out; rounding sends halves to the even neighbour.
#pragma once

#include "engine/core/Math.h"

namespace Plugins::VantoUtils {

class VectorExt {
 public:
  static engine::Vec2 ToV2(engine::Vec3 v) { return engine::Vec2(v.x, v.y); }
  static engine::Vec3 ToV3(engine::Vec2 v, float z = 0.f) { return engine::Vec3(v.x, v.y, z); }
  static engine::Vec2 ToV2(engine::Vec2i v) { return engine::Vec2(float(v.x), float(v.y)); }
  static engine::Vec3 ToV3(engine::Vec3i v) { return engine::Vec3(float(v.x), float(v.y), float(v.z)); }
  static engine::Vec2i ToV2Int(engine::Vec3i v) { return engine::Vec2i(v.x, v.y); }
  static engine::Vec3i ToV3Int(engine::Vec2i v, int z = 0) { return engine::Vec3i(v.x, v.y, z); }
  // Each component to the nearest integer, halves to even (2.5 -> 2, 3.5 -> 4, -0.5 -> 0).
  static engine::Vec2i RoundToInt(engine::Vec2 v) {
    return engine::Vec2i(engine::RoundToEven(v.x), engine::RoundToEven(v.y));
  }
  static engine::Vec3i RoundToInt(engine::Vec3 v) {
    return engine::Vec3i(engine::RoundToEven(v.x), engine::RoundToEven(v.y), engine::RoundToEven(v.z));
  }
};

}  // namespace Plugins::VantoUtils
