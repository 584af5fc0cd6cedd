/*
 * Sets up the one GL window and renderer of the test process and gives pictures a framebuffer of
 * exactly the size asked for. The constructor stops at the first step that fails, so ok_ turns
 * true only when both window and renderer are up. Bind has to run before drawing and reading back,
 * since both use the bound framebuffer.
 */
#include "OffscreenRenderer.h"

#include <epoxy/gl.h>

namespace rendertest {

OffscreenRenderer::OffscreenRenderer() {
  // The offscreen driver whatever the environment (a developer's desktop included), so every
  // run tests the path CI takes.
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  GlWindowOptions options;
  options.title = "roadmerge render test";
  options.allowInvisible = true;
  if (!window_.Open(options, why_)) return;
  if (!renderer_.Init("", why_)) return;
  ok_ = true;
}

OffscreenRenderer::~OffscreenRenderer() {
  if (fbo_) glDeleteFramebuffers(1, &fbo_);
  if (color_) glDeleteRenderbuffers(1, &color_);
  if (depth_) glDeleteRenderbuffers(1, &depth_);
}

void OffscreenRenderer::Bind(Vec2i size) {
  // Storage is remade only when the size changes; the three GL names are generated once and
  // reused.
  if (fboSize_ != size) {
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
    fboSize_ = size;
  }
  glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
}

}  // namespace rendertest
