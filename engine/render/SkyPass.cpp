/*
 * Paints a vertical gradient as one triangle strip covering the whole view. Draw unprojects points
 * on the far plane into world directions, ColourOf turns each direction into a colour on the CPU,
 * and the strip is re-uploaded on every call. Init must have succeeded first.
 */
#include "engine/render/SkyPass.h"

#include "engine/render/MeshPass.h"
#include "engine/render/ShaderSources.h"

#include <algorithm>

namespace engine {

namespace {

float SmoothStep(float e0, float e1, float x) {
  const float t = std::clamp((x - e0) / (e1 - e0), 0.f, 1.f);
  return t * t * (3.f - 2.f * t);
}

}  // namespace

SkyPass::~SkyPass() {
  if (vbo_) glDeleteBuffers(1, &vbo_);
  if (vao_) glDeleteVertexArrays(1, &vao_);
}

bool SkyPass::Init(std::string& error) {
  if (!program_.Build("sky", shaders::kSkyVertex, shaders::kSkyFragment, error)) return false;
  glGenVertexArrays(1, &vao_);
  glGenBuffers(1, &vbo_);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 5 * sizeof(float), reinterpret_cast<const void*>(0));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 5 * sizeof(float), reinterpret_cast<const void*>(2 * sizeof(float)));
  glBindVertexArray(0);
  return true;
}

// Blends by the height of the unit direction: the zenith colour is reached at y = 0.55, the ground
// colour at y = -0.35. Halfway up, y = 0.275 gives t = 0.5 and an even mix. Both branches meet at
// the horizon colour, so there is no seam.
Vec3 SkyPass::ColourOf(Vec3 dir, Vec3 zenith, Vec3 horizon, Vec3 ground) {
  if (dir.y >= 0.f) return glm::mix(horizon, zenith, SmoothStep(0.f, 0.55f, dir.y));
  return glm::mix(horizon, ground, SmoothStep(0.f, 0.35f, -dir.y));
}

void SkyPass::Draw(const WorldView& view, Vec3 zenith, Vec3 horizon, Vec3 ground) {
  const Mat4 inv = glm::inverse(view.viewProj);
  vertices_.clear();
  for (int row = 0; row <= kRows; ++row) {
    const float y = -1.f + 2.f * static_cast<float>(row) / kRows;
    for (float x : {-1.f, 1.f}) {
      // The division by w undoes the perspective; subtracting the camera position leaves the view
      // ray.
      const Vec4 far = inv * Vec4(x, y, 1.f, 1.f);
      const Vec3 dir = glm::normalize(Vec3(far) / far.w - view.cameraPos);
      const Vec3 c = ColourOf(dir, zenith, horizon, ground);
      vertices_.insert(vertices_.end(), {x, y, c.x, c.y, c.z});
    }
  }
  program_.Use();
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(float)), vertices_.data(),
               GL_STREAM_DRAW);
  glDisable(GL_DEPTH_TEST);
  glDepthMask(GL_FALSE);
  glDisable(GL_BLEND);
  glDrawArrays(GL_TRIANGLE_STRIP, 0, static_cast<GLsizei>(vertices_.size() / 5));
  glBindVertexArray(0);
  // Depth writes come back on, while depth test and blending stay off for the next pass to set.
  glDepthMask(GL_TRUE);
}

}  // namespace engine
