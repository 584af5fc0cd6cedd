// The look of the world that no scene component carries: light, sky and fog. Defaults give
// the bright, soft look of the game; the sky colours follow the camera's background.
#pragma once

#include "engine/core/Math.h"

namespace engine {

struct RenderSettings {
  Vec3 sunDirection = glm::normalize(Vec3(-0.35f, 1.f, -0.45f));  // toward the sun
  Vec3 sunColor{0.55f, 0.52f, 0.47f};
  Vec3 skyAmbient{0.62f, 0.66f, 0.72f};
  Vec3 groundAmbient{0.45f, 0.42f, 0.40f};
  // Fog starts and ends at these distances from the camera (clamped to its far plane), so
  // recycled road segments fade in instead of popping.
  float fogStart = 30.f;
  float fogEnd = 85.f;
  // Sky: the zenith is the camera background darkened, the horizon and fog are lighter.
  float zenithShade = 0.78f;
  float horizonLift = 0.45f;
  // The main camera's world is drawn at this share of its viewport's width and height and
  // stretched over it, lowered further so that it draws at most `maxWorldPixels` (0: no
  // limit); the interface and the insets are drawn at full size. 1 and 0: every pixel.
  float worldScale = 1.f;
  float maxWorldPixels = 0.f;
};

}  // namespace engine
