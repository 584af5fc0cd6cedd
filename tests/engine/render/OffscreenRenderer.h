// A renderer on SDL's offscreen video driver (a real GL context over EGL, no display), shared
// by the render tests. When this machine cannot give such a context the tests skip and say
// why, instead of failing for a reason that is not the renderer's.
#pragma once

#include "engine/core/Scene.h"
#include "engine/render/GlWindow.h"
#include "engine/render/PngWriter.h"
#include "engine/render/RenderTarget.h"
#include "engine/render/Renderer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace rendertest {

using namespace engine;

struct Picture {
  Vec2i size{0};
  std::vector<uint8_t> rgba;  // rows top first

  // Pixel in engine screen coordinates: (0, 0) is the bottom-left corner.
  Vec3 At(int x, int y) const {
    const int row = size.y - 1 - y;
    const size_t i = (static_cast<size_t>(row) * static_cast<size_t>(size.x) + static_cast<size_t>(x)) * 4;
    return Vec3(rgba[i], rgba[i + 1], rgba[i + 2]) / 255.f;
  }
  Vec3 At(Vec2 p) const { return At(static_cast<int>(p.x), static_cast<int>(p.y)); }
  // Share of pixels in [min, max) (screen coordinates) for which `pred` holds.
  template <class F>
  float Share(Vec2 min, Vec2 max, F&& pred) const {
    int n = 0, hit = 0;
    for (int y = static_cast<int>(min.y); y < static_cast<int>(max.y); ++y)
      for (int x = static_cast<int>(min.x); x < static_cast<int>(max.x); ++x) {
        if (x < 0 || y < 0 || x >= size.x || y >= size.y) continue;
        ++n;
        if (pred(At(x, y))) ++hit;
      }
    return n ? static_cast<float>(hit) / static_cast<float>(n) : 0.f;
  }
  // Distinct colours (quantised) in the region: text and shapes make many, a flat fill one.
  int Colours(Vec2 min, Vec2 max) const;
};

inline int Picture::Colours(Vec2 min, Vec2 max) const {
  std::vector<bool> seen(1 << 15, false);
  int count = 0;
  for (int y = static_cast<int>(min.y); y < static_cast<int>(max.y); ++y)
    for (int x = static_cast<int>(min.x); x < static_cast<int>(max.x); ++x) {
      if (x < 0 || y < 0 || x >= size.x || y >= size.y) continue;
      const Vec3 c = At(x, y) * 31.f;
      const int key = (static_cast<int>(c.x) << 10) | (static_cast<int>(c.y) << 5) | static_cast<int>(c.z);
      if (!seen[static_cast<size_t>(key)]) {
        seen[static_cast<size_t>(key)] = true;
        ++count;
      }
    }
  return count;
}

inline float Distance(Vec3 a, Vec3 b) { return glm::length(a - b); }

class OffscreenRenderer {
 public:
  // The one context of the test process (SDL has one video system). It lives until the
  // process ends: closing it would unload the GL driver, whose own allocations would then
  // show up as leaks of an unknown module.
  static OffscreenRenderer& Get() {
    static OffscreenRenderer* instance = new OffscreenRenderer;
    return *instance;
  }

  bool Available() const { return ok_; }
  const std::string& Why() const { return why_; }

  // Renders `scene` at its screen size and reads it back. (Set a new screen size before a
  // frame: the UI lays itself out for it in the frame, as in the game.)
  Picture Render(Scene& scene) {
    const Vec2i size(scene.ScreenSize());
    Picture p;
    p.size = size;
    // The offscreen window is the size it was opened with; larger pictures go to a
    // framebuffer of their own.
    Bind(size);
    renderer_.Render(scene, size);
    p.rgba = renderer_.ReadPixels(size);
    return p;
  }

  // Writes `picture` under $ROADMERGE_RENDER_DUMP (when set), for a person to look at.
  static void Dump(const Picture& picture, const std::string& name) {
    const char* dir = std::getenv("ROADMERGE_RENDER_DUMP");
    if (!dir || !*dir) return;
    std::string error;
    std::filesystem::create_directories(dir);
    PngWriter::Write((std::filesystem::path(dir) / (name + ".png")).string(), picture.size.x, picture.size.y,
                     picture.rgba, error);
  }

  Renderer& Raw() { return renderer_; }
  GlWindow& Window() { return window_; }

 private:
  OffscreenRenderer();
  ~OffscreenRenderer();
  void Bind(Vec2i size);

  GlWindow window_;
  Renderer renderer_;
  bool ok_ = false;
  std::string why_;
  RenderTarget target_{true};
};

#define REQUIRE_OFFSCREEN_GL()                                                                  \
  do {                                                                                          \
    if (!::rendertest::OffscreenRenderer::Get().Available())                                    \
      GTEST_SKIP() << "no offscreen GL context here: " << ::rendertest::OffscreenRenderer::Get().Why(); \
  } while (0)

}  // namespace rendertest
