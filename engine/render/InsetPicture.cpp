/*
 * Blits a rectangle of a framebuffer into a private buffer and back again. A frame fills Next()
 * and tries Reuse; on false it draws the viewport and calls Keep.
 */
#include "engine/render/InsetPicture.h"

#include <algorithm>

namespace engine {

namespace {

void Copy(GLuint from, GLuint to, int fx, int fy, int tx, int ty, int w, int h) {
  glBindFramebuffer(GL_READ_FRAMEBUFFER, from);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, to);
  glBlitFramebuffer(fx, fy, fx + w, fy + h, tx, ty, tx + w, ty + h, GL_COLOR_BUFFER_BIT, GL_NEAREST);
}

}  // namespace

bool InsetPicture::Reuse(GLuint target, const Vec4& rect) {
  const Vec2i size(static_cast<int>(rect.z), static_cast<int>(rect.w));
  if (!valid_ || size != picture_.Size() || next_ != kept_) return false;
  // An enabled scissor test would clip the blit, so it is switched off and then put back.
  const GLboolean scissor = glIsEnabled(GL_SCISSOR_TEST);
  glDisable(GL_SCISSOR_TEST);
  Copy(picture_.Framebuffer(), target, 0, 0, static_cast<int>(rect.x), static_cast<int>(rect.y), size.x, size.y);
  glBindFramebuffer(GL_FRAMEBUFFER, target);
  if (scissor) glEnable(GL_SCISSOR_TEST);
  return true;
}

void InsetPicture::Keep(GLuint target, const Vec4& rect) {
  const Vec2i size(static_cast<int>(rect.z), static_cast<int>(rect.w));
  // Cleared first, so that an early return leaves no stale picture to reuse.
  valid_ = false;
  if (size.x <= 0 || size.y <= 0) return;
  if (!picture_.Resize(size, target)) return;
  const GLboolean scissor = glIsEnabled(GL_SCISSOR_TEST);
  glDisable(GL_SCISSOR_TEST);
  Copy(target, picture_.Framebuffer(), static_cast<int>(rect.x), static_cast<int>(rect.y), 0, 0, size.x, size.y);
  glBindFramebuffer(GL_FRAMEBUFFER, target);
  if (scissor) glEnable(GL_SCISSOR_TEST);
  // Next() now holds the older bytes, so the caller rebuilds them before the next Reuse.
  kept_.swap(next_);
  valid_ = true;
}

}  // namespace engine
