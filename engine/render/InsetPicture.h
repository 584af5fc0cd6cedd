// The last picture of an inset camera's viewport (the workshop board), kept in a buffer of
// its own with the bytes of everything that made it. The board changes on a buy, a merge or
// a drag, and is still most of the frame's pixels on a software rasteriser: a frame whose
// bytes are those of the kept picture copies it instead of drawing the board again.
#pragma once

#include "engine/core/Math.h"

#include "engine/render/Gl.h"
#include "engine/render/RenderTarget.h"

#include <vector>

namespace engine {

class InsetPicture {
 public:
  // The bytes of what the frame would draw into the viewport, built by the caller.
  std::vector<unsigned char>& Next() { return next_; }
  // Copies the kept picture into `rect` (x, y, width, height) of the framebuffer `target`
  // when it is of the same bytes and size; false when the viewport must be drawn.
  bool Reuse(GLuint target, const Vec4& rect);
  // After drawing the viewport: keeps a copy of `rect` of `target` with the bytes of Next().
  void Keep(GLuint target, const Vec4& rect);
  // Nothing kept: the next frame draws.
  void Forget() { valid_ = false; }

 private:
  RenderTarget picture_{false};
  bool valid_ = false;
  std::vector<unsigned char> kept_;
  std::vector<unsigned char> next_;
};

}  // namespace engine
