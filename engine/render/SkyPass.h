// The sky: a gradient from the horizon colour up to the zenith (and down to a hazy ground
// below the horizon), following the camera's pitch. Drawn first, over the whole view with
// neither depth test nor depth write, and the world over it: where the world covers it, it
// shows what a sky drawn after the world at the far plane would have left, and a plain fill
// of colours worked out per row on the CPU is the cheapest thing a software rasteriser
// draws (a depth-tested pass at the far plane cost it about as much per pixel hidden as
// per pixel shown).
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
