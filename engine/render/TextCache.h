// Text rendered by SDL2_ttf into textures, cached by string, raster size and style, so a
// label costs one upload when its text changes and nothing while it stays the same.
// Needs a current GL context and TTF_Init done; fonts are DejaVuSans(-Bold).ttf.
#pragma once

#include "engine/core/Math.h"

#include "engine/render/Gl.h"

#include <cstdint>
#include <memory>
#include <string>

namespace engine {

struct TextTexture {
  GLuint texture = 0;
  Vec2i size{0};       // pixels of the raster (rows top first)
  int rasterSize = 0;  // font pixel size it was rendered at
};

enum class TextWrapAlign { Left, Center, Right };

class TextCache {
 public:
  TextCache();
  ~TextCache();
  TextCache(const TextCache&) = delete;
  TextCache& operator=(const TextCache&) = delete;

  // Finds the font files: in `fontDir` when not empty, else in $ROADMERGE_FONT_DIR when set,
  // else in the usual system places. Fails with a message naming the missing file.
  bool Init(const std::string& fontDir, std::string& error);

  // The raster size used for text wanted at `pixelSize`: sizes are rounded to a few steps so
  // that a label scaled by a tween reuses a handful of textures instead of one per frame.
  static int RasterSize(float pixelSize);

  // The texture of `text` (UTF-8, '\n' breaks lines) at `rasterSize`; null for empty text
  // or when the font cannot render it. Valid until the next EndFrame.
  const TextTexture* Get(const std::string& text, int rasterSize, bool bold, bool outline, TextWrapAlign align);

  // Drops textures that have not been used for a while, and more when over the budget.
  void EndFrame();

  size_t EntryCount() const;
  size_t TextureBytes() const;
  // Uploads since start (a measure of cache misses).
  uint64_t Uploads() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine
