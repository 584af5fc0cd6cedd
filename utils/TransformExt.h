// Distance and direction from a scene node's world position to a point or another node.
#pragma once

#include "engine/core/Math.h"
#include "engine/core/SceneNode.h"

namespace Plugins::VantoUtils {

class TransformExt {
 public:
  static float DistanceTo(const engine::SceneNode& t1, engine::Vec3 position);
  static float DistanceTo(const engine::SceneNode& t1, const engine::SceneNode& t2);
  // position - t1's world position; normalised (zero for a zero offset) unless
  // `nonNormalized`, which returns the raw offset.
  static engine::Vec3 DirectionTo(const engine::SceneNode& t1, engine::Vec3 position, bool nonNormalized = false);
  static engine::Vec3 DirectionTo(const engine::SceneNode& t1, const engine::SceneNode& t2, bool nonNormalized = false);
};

}  // namespace Plugins::VantoUtils
