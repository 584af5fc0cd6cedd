// The perspective camera of a scene: projection between the world and the screen.
// Screen points are pixels of the whole screen with (0, 0) at the bottom-left corner, y up.
//
// A camera draws into its viewport, a part of the screen. The main camera is the one the
// game sees through; an inset camera (one with a subject) shows only the part of the world
// inside its subject, in its own viewport over the main camera's picture, and the main
// camera leaves that part out of its own. The main camera answers for the whole picture:
// a screen point inside an active inset's viewport makes a ray of the inset, and a world
// point inside an inset's subject projects through the inset. So a screen split into two
// views (the road beside the workshop, in a landscape window) is seen, hit and pointed at
// by the game exactly as one picture.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ray.h"

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace engine {

class Scene;

// A part of the screen as shares of its width and height, origin bottom-left.
struct CameraViewport {
  Vec2 min{0.f, 0.f};
  Vec2 max{1.f, 1.f};
  bool operator==(const CameraViewport&) const = default;
};

// An axis-aligned box of the world.
struct WorldBounds {
  Vec3 min{0.f};
  Vec3 max{0.f};
  bool Contains(Vec3 p) const {
    return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y && p.z >= min.z && p.z <= max.z;
  }
  bool operator==(const WorldBounds&) const = default;
};

class SceneCamera final : public Component {
 public:
  float fieldOfView = 60.f;  // vertical, degrees
  float nearClip = 0.3f;
  float farClip = 1000.f;
  Color background = Color::Rgb(0x87c8f0);
  CameraViewport viewport;
  // Where the camera's axis meets its viewport, from -1 to 1 across it ((0, 0): the centre).
  // A shifted frustum frames a part of a wider view without turning the camera: the road
  // band of a portrait screen keeps the look it has as the upper part of the whole screen.
  Vec2 lensShift{0.f};
  // Set: this is an inset camera showing only what lies inside (by its node's position).
  std::optional<WorldBounds> subject;

  // The scene's main camera: the first camera without a subject that became active and is
  // still active and enabled, or null.
  static SceneCamera* Main(Scene& scene);
  // Active and enabled inset cameras, in the order they became active (the order drawn).
  static const std::vector<SceneCamera*>& Insets(Scene& scene);
  // The camera that shows `world`: an active inset whose subject holds it, else the main one.
  static SceneCamera* Showing(Scene& scene, Vec3 world);

  void OnEnable() override;
  void OnDisable() override;

  // x, y in screen pixels; z = distance in front of the camera along its forward axis.
  Vec3 WorldToScreenPoint(Vec3 world) const;
  // The same for each of `world` into `screen` (as many): the corners of a box on screen are
  // asked together, and the cameras and the projection are looked up once for all of them.
  void WorldToScreenPoints(std::span<const Vec3> world, std::span<Vec3> screen) const;
  // Ray from the camera through the screen point (x, y pixels; z ignored).
  Ray ScreenPointToRay(Vec3 screen) const;
  Ray ScreenPointToRay(Vec2 screen) const { return ScreenPointToRay(Vec3(screen, 0.f)); }

  // The viewport in screen pixels (min corner, size).
  Vec2 ViewportOrigin() const;
  Vec2 ViewportSize() const;
  bool ViewportContains(Vec2 screen) const;
  // Screen pixels per world unit, for something at `world` facing the camera.
  float PixelsPerUnitAt(Vec3 world) const;

  // Width over height of the viewport.
  float Aspect() const;
  // View matrix in a right-handed convention (camera looks down -z) and the matching OpenGL
  // projection (into the viewport), for the renderer.
  Mat4 ViewMatrix() const;
  Mat4 ProjectionMatrix() const;

 private:
  // The matrices and viewport worked out for the camera as it is now. Hit-point bars,
  // callouts and pointer routing project several points a frame through each camera, and
  // the view matrix is an inverse: they are kept until the camera's pose, settings or the
  // screen size change.
  struct Projection {
    Mat4 view{1.f};
    Mat4 projection{1.f};
    Vec2 origin{0.f};
    Vec2 size{0.f};
  };
  struct ProjectionKey {
    uint64_t transformVersion = 0;
    Vec2 screen{-1.f};
    float fieldOfView = 0.f;
    float nearClip = 0.f;
    float farClip = 0.f;
    CameraViewport viewport;
    Vec2 lensShift{0.f};
    bool operator==(const ProjectionKey&) const = default;
  };
  const Projection& Current() const;
  Mat4 ComputeViewMatrix() const;
  Mat4 ComputeProjectionMatrix(Vec2 viewportSize) const;

  // The projections of this camera alone, without handing points to an inset.
  Vec3 OwnWorldToScreenPoint(Vec3 world) const;
  static Vec3 Project(const Projection& p, Vec3 world);
  Ray OwnScreenPointToRay(Vec3 screen) const;

  mutable ProjectionKey projectionKey_;
  mutable Projection projection_;
};

}  // namespace engine
