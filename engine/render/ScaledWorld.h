// The main camera's world drawn at fewer pixels than its viewport has, then stretched over
// it: a software rasteriser (and a phone drawing at its device pixels) spends most of a
// frame on the world's pixels, while the interface over it stays at full sharpness.
#pragma once

#include "engine/core/Math.h"

#include "engine/render/Gl.h"
#include "engine/render/RenderTarget.h"

namespace engine {

class ScaledWorld {
 public:
  // The share of the viewport's width and height to draw at, for a viewport of `pixels`:
  // `scale`, lowered further so that no more than `maxPixels` are drawn (0: no limit).
  static float ScaleFor(Vec2 pixels, float scale, float maxPixels);

  // Binds a framebuffer of `scale` times `rect` (x, y, width, height in the pixels of the
  // framebuffer `target`), with its viewport set and cleared; false, with `target` bound,
  // when it cannot be made, and the caller draws at full size.
  bool Begin(const Vec4& rect, float scale, GLuint target);
  // Stretches what was drawn over `rect` of the framebuffer `target`, and binds `target`.
  void End(GLuint target);

 private:
  RenderTarget buffer_{true};
  Vec4 rect_{0.f};
  bool failed_ = false;
};

}  // namespace engine
