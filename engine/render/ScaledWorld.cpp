/*
 * Begin redirects drawing into a smaller offscreen buffer and End blits it, linearly filtered,
 * over the rectangle that Begin stored, so the two must run as a pair. ScaleFor chooses the factor
 * beforehand. One failed Resize turns the feature off for the object's lifetime.
 */
#include "engine/render/ScaledWorld.h"

#include <algorithm>
#include <cmath>

namespace engine {

float ScaledWorld::ScaleFor(Vec2 pixels, float scale, float maxPixels) {
  float s = std::clamp(std::isfinite(scale) ? scale : 1.f, 0.1f, 1.f);
  const float area = pixels.x * pixels.y;
  // Pixel count grows with the square of the scale: 1920x1080 capped at 518,400 pixels gives
  // sqrt(0.25) = 0.5. The 0.1 floor below wins over the cap.
  if (maxPixels > 0.f && area * s * s > maxPixels) s = std::sqrt(maxPixels / area);
  return std::clamp(s, 0.1f, 1.f);
}

bool ScaledWorld::Begin(const Vec4& rect, float scale, GLuint target) {
  if (failed_) return false;
  const Vec2i size(std::max(1, static_cast<int>(std::lround(rect.z * scale))),
                   std::max(1, static_cast<int>(std::lround(rect.w * scale))));
  if (!buffer_.Resize(size, target)) {
    failed_ = true;
    return false;
  }
  rect_ = rect;
  glBindFramebuffer(GL_FRAMEBUFFER, buffer_.Framebuffer());
  // The scissor box and depth mask also limit glClear, so both are reset first.
  glDisable(GL_SCISSOR_TEST);
  glViewport(0, 0, size.x, size.y);
  glDepthMask(GL_TRUE);
  glClear(GL_DEPTH_BUFFER_BIT);
  return true;
}

void ScaledWorld::End(GLuint target) {
  const Vec2i size = buffer_.Size();
  glBindFramebuffer(GL_READ_FRAMEBUFFER, buffer_.Framebuffer());
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, target);
  glDisable(GL_SCISSOR_TEST);
  const int x = static_cast<int>(rect_.x), y = static_cast<int>(rect_.y);
  glBlitFramebuffer(0, 0, size.x, size.y, x, y, x + static_cast<int>(rect_.z), y + static_cast<int>(rect_.w),
                    GL_COLOR_BUFFER_BIT, GL_LINEAR);
  glBindFramebuffer(GL_FRAMEBUFFER, target);
}

}  // namespace engine
