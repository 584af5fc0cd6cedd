// The sky: a gradient from the horizon colour up to the zenith (and down to a hazy ground
// below the horizon), following the camera's pitch. Drawn after the opaque world at the far
// plane, so only the pixels nothing covers are shaded; the colours are worked out per row
// on the CPU, which leaves the GPU (often a software rasteriser) a plain fill.
#pragma once

#include "engine/core/Math.h"
#include "engine/render/GlProgram.h"

#include "engine/render/Gl.h"

#include <string>
#include <vector>

namespace engine {

struct WorldView;

class SkyPass {
 public:
  SkyPass() = default;
  ~SkyPass();
  SkyPass(const SkyPass&) = delete;
  SkyPass& operator=(const SkyPass&) = delete;

  bool Init(std::string& error);
  void Draw(const WorldView& view, Vec3 zenith, Vec3 horizon, Vec3 ground);

  // Colour of the sky in world direction `dir` (unit).
  static Vec3 ColourOf(Vec3 dir, Vec3 zenith, Vec3 horizon, Vec3 ground);

 private:
  static constexpr int kRows = 48;
  GlProgram program_;
  GLuint vao_ = 0;
  GLuint vbo_ = 0;
  std::vector<float> vertices_;
};

}  // namespace engine
