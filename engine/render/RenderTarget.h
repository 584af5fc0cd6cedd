// A framebuffer of the renderer's own: a colour buffer and, when asked, a depth buffer, made
// again only when their size changes. The scaled world, the kept inset picture and the
// render tests draw into or copy through one.
#pragma once

#include "engine/core/Math.h"

#include "engine/render/Gl.h"

namespace engine {

class RenderTarget {
 public:
  explicit RenderTarget(bool withDepth) : withDepth_(withDepth) {}
  ~RenderTarget();
  RenderTarget(const RenderTarget&) = delete;
  RenderTarget& operator=(const RenderTarget&) = delete;

  // Gives the buffers `size` (nothing to do when they have it) and binds `restore` again;
  // false when the driver cannot complete such a framebuffer, and Size() is then 0 by 0.
  bool Resize(Vec2i size, GLuint restore);
  GLuint Framebuffer() const { return fbo_; }
  Vec2i Size() const { return size_; }

 private:
  bool withDepth_;
  GLuint fbo_ = 0;
  GLuint color_ = 0;
  GLuint depth_ = 0;
  Vec2i size_{0, 0};
};

}  // namespace engine
