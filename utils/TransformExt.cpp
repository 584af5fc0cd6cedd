/*
 * Measures from a node's world position; the overloads taking a second node read its position and
 * forward to the point versions.
 */
#include "utils/TransformExt.h"

#include "utils/ExtraMathf.h"

namespace Plugins::VantoUtils {

float TransformExt::DistanceTo(const engine::SceneNode& t1, engine::Vec3 position) {
  return glm::distance(t1.Position(), position);
}

float TransformExt::DistanceTo(const engine::SceneNode& t1, const engine::SceneNode& t2) {
  return DistanceTo(t1, t2.Position());
}

engine::Vec3 TransformExt::DirectionTo(const engine::SceneNode& t1, engine::Vec3 position, bool nonNormalized) {
  const engine::Vec3 offset = position - t1.Position();
  // An offset of (3, 4, 0) gives (0.6, 0.8, 0); one no longer than 0.00001 becomes zero unless the
  // raw form is asked for.
  return nonNormalized ? offset : ExtraMathf::Normalize(offset);
}

engine::Vec3 TransformExt::DirectionTo(const engine::SceneNode& t1, const engine::SceneNode& t2, bool nonNormalized) {
  return DirectionTo(t1, t2.Position(), nonNormalized);
}

}  // namespace Plugins::VantoUtils
