// Draws a scene with OpenGL 3.3 core (or GLES 3.0): the sky, lit meshes, world canvases,
// sprites and particles through the main camera, then the screen UI on top. Needs a current
// context; owns every GL object it makes. Rendering never changes the scene.
#pragma once

#include "engine/core/Math.h"
#include "engine/render/RenderSettings.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Scene;

struct RenderStats {
  int drawCalls = 0;
  int meshInstances = 0;
  int meshesCulled = 0;
  int particles = 0;
  int uiQuads = 0;
  int insetsReused = 0;  // inset viewports copied from their kept picture instead of drawn
  size_t textEntries = 0;
  size_t textBytes = 0;
};

class Renderer {
 public:
  Renderer();
  ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  // Builds programs and buffers and opens the fonts (in `fontDir`, or the system's when
  // empty). False with a message naming what is missing.
  bool Init(const std::string& fontDir, std::string& error);

  // One frame into the bound framebuffer of `pixels` size (the scene's ScreenSize should be
  // the same, as the camera and the UI layout read it).
  void Render(Scene& scene, Vec2i pixels);

  // The bound framebuffer's pixels, RGBA, rows top first, alpha forced opaque.
  std::vector<uint8_t> ReadPixels(Vec2i pixels) const;

  RenderSettings& Settings() { return settings_; }
  const RenderStats& Stats() const { return stats_; }

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
  RenderSettings settings_;
  RenderStats stats_;
  bool ttfInit_ = false;
};

}  // namespace engine
