// The perspective camera of a scene: projection between the world and the screen.
// Screen points are pixels with (0, 0) at the bottom-left corner, y up.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ray.h"

namespace engine {

class Scene;

class SceneCamera : public Component {
 public:
  float fieldOfView = 60.f;  // vertical, degrees
  float nearClip = 0.3f;
  float farClip = 1000.f;
  Color background = Color::Rgb(0x87c8f0);

  // The scene's main camera: the first camera that became active and is still active and
  // enabled, or null.
  static SceneCamera* Main(Scene& scene);

  void OnEnable() override;
  void OnDisable() override;

  // x, y in screen pixels; z = distance in front of the camera along its forward axis.
  Vec3 WorldToScreenPoint(Vec3 world) const;
  // Ray from the camera through the screen point (x, y pixels; z ignored).
  Ray ScreenPointToRay(Vec3 screen) const;
  Ray ScreenPointToRay(Vec2 screen) const { return ScreenPointToRay(Vec3(screen, 0.f)); }

  float Aspect() const;
  // View matrix in a right-handed convention (camera looks down -z) and the matching OpenGL
  // projection, for the renderer.
  Mat4 ViewMatrix() const;
  Mat4 ProjectionMatrix() const;
};

}  // namespace engine
