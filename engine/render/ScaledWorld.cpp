#include "engine/render/ScaledWorld.h"

#include <algorithm>
#include <cmath>

namespace engine {

ScaledWorld::~ScaledWorld() {
  if (fbo_) glDeleteFramebuffers(1, &fbo_);
  if (color_) glDeleteRenderbuffers(1, &color_);
  if (depth_) glDeleteRenderbuffers(1, &depth_);
}

float ScaledWorld::ScaleFor(Vec2 pixels, float scale, float maxPixels) {
  float s = std::clamp(std::isfinite(scale) ? scale : 1.f, 0.1f, 1.f);
  const float area = pixels.x * pixels.y;
  if (maxPixels > 0.f && area * s * s > maxPixels) s = std::sqrt(maxPixels / area);
  return std::clamp(s, 0.1f, 1.f);
}

bool ScaledWorld::Begin(const Vec4& rect, float scale) {
  if (failed_) return false;
  const Vec2i size(std::max(1, static_cast<int>(std::lround(rect.z * scale))),
                   std::max(1, static_cast<int>(std::lround(rect.w * scale))));
  if (size != size_) {
    if (!fbo_) {
      glGenFramebuffers(1, &fbo_);
      glGenRenderbuffers(1, &color_);
      glGenRenderbuffers(1, &depth_);
    }
    glBindRenderbuffer(GL_RENDERBUFFER, color_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, size.x, size.y);
    glBindRenderbuffer(GL_RENDERBUFFER, depth_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, size.x, size.y);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
      failed_ = true;
      return false;
    }
    size_ = size;
  }
  rect_ = rect;
  glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
  glDisable(GL_SCISSOR_TEST);
  glViewport(0, 0, size_.x, size_.y);
  glDepthMask(GL_TRUE);
  glClear(GL_DEPTH_BUFFER_BIT);
  return true;
}

void ScaledWorld::End(GLuint target) {
  glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo_);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, target);
  glDisable(GL_SCISSOR_TEST);
  const int x = static_cast<int>(rect_.x), y = static_cast<int>(rect_.y);
  glBlitFramebuffer(0, 0, size_.x, size_.y, x, y, x + static_cast<int>(rect_.z), y + static_cast<int>(rect_.w),
                    GL_COLOR_BUFFER_BIT, GL_LINEAR);
  glBindFramebuffer(GL_FRAMEBUFFER, target);
}

}  // namespace engine
