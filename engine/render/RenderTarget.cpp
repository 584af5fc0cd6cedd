/*
 * Creates the GL objects at the first size change, gives the same objects new storage at later
 * ones, and deletes them on destruction, which needs the GL context still current.
 */
#include "engine/render/RenderTarget.h"

namespace engine {

RenderTarget::~RenderTarget() {
  if (fbo_) glDeleteFramebuffers(1, &fbo_);
  if (color_) glDeleteRenderbuffers(1, &color_);
  if (depth_) glDeleteRenderbuffers(1, &depth_);
}

bool RenderTarget::Resize(Vec2i size, GLuint restore) {
  if (size == size_) return true;
  if (!fbo_) {
    glGenFramebuffers(1, &fbo_);
    glGenRenderbuffers(1, &color_);
    if (withDepth_) glGenRenderbuffers(1, &depth_);
  }
  glBindRenderbuffer(GL_RENDERBUFFER, color_);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, size.x, size.y);
  if (withDepth_) {
    glBindRenderbuffer(GL_RENDERBUFFER, depth_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, size.x, size.y);
  }
  glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color_);
  if (withDepth_) glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
  const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  // Comes before the result is acted on, so the caller's framebuffer is bound again after a
  // failure too.
  glBindFramebuffer(GL_FRAMEBUFFER, restore);
  // Storing 0 by 0 after a failure makes a repeated request for that size try again instead of
  // returning true early.
  size_ = complete ? size : Vec2i(0, 0);
  return complete;
}

}  // namespace engine
