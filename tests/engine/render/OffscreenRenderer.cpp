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

OffscreenRenderer::~OffscreenRenderer() = default;

void OffscreenRenderer::Bind(Vec2i size) {
  target_.Resize(size, 0);
  glBindFramebuffer(GL_FRAMEBUFFER, target_.Framebuffer());
}

}  // namespace rendertest
