// Draws the program's icon for the desktop entry (a car with its roof weapon on the road, a
// coin above) and writes it as a square PNG: make_icon OUT.png SIZE. The build runs it, so the
// icon is made from code like every other picture of the game, and stays sharp at any size.
#include "engine/render/PngWriter.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

struct Rgba {
  float r, g, b, a;
};

constexpr Rgba Hex(uint32_t rgb, float a = 1.f) {
  return {((rgb >> 16) & 0xff) / 255.f, ((rgb >> 8) & 0xff) / 255.f, (rgb & 0xff) / 255.f, a};
}

class Canvas {
 public:
  explicit Canvas(int size) : size_(size), pixels_(static_cast<size_t>(size) * size, Rgba{0, 0, 0, 0}) {}

  // Fills every pixel whose centre, in units of the icon (0..1, y down), `inside` accepts;
  // each pixel is sampled 4x4 times so the edges are smooth.
  template <class Inside>
  void Fill(Rgba color, Inside inside) {
    constexpr int kSub = 4;
    for (int y = 0; y < size_; ++y)
      for (int x = 0; x < size_; ++x) {
        int hits = 0;
        for (int sy = 0; sy < kSub; ++sy)
          for (int sx = 0; sx < kSub; ++sx)
            if (inside((x + (sx + 0.5f) / kSub) / size_, (y + (sy + 0.5f) / kSub) / size_)) ++hits;
        if (hits == 0) continue;
        Blend(pixels_[static_cast<size_t>(y) * size_ + x], color, color.a * hits / float(kSub * kSub));
      }
  }

  std::vector<uint8_t> Bytes() const {
    std::vector<uint8_t> out;
    out.reserve(pixels_.size() * 4);
    for (const Rgba& p : pixels_)
      for (float c : {p.r, p.g, p.b, p.a}) out.push_back(static_cast<uint8_t>(std::lround(std::clamp(c, 0.f, 1.f) * 255.f)));
    return out;
  }

 private:
  static void Blend(Rgba& dst, Rgba src, float alpha) {
    const float outA = alpha + dst.a * (1.f - alpha);
    if (outA <= 0.f) return;
    auto mix = [&](float s, float d) { return (s * alpha + d * dst.a * (1.f - alpha)) / outA; };
    dst = {mix(src.r, dst.r), mix(src.g, dst.g), mix(src.b, dst.b), outA};
  }

  int size_;
  std::vector<Rgba> pixels_;
};

auto RoundedRect(float x0, float y0, float x1, float y1, float radius) {
  return [=](float x, float y) {
    const float dx = std::max({x0 + radius - x, 0.f, x - (x1 - radius)});
    const float dy = std::max({y0 + radius - y, 0.f, y - (y1 - radius)});
    return x >= x0 && x <= x1 && y >= y0 && y <= y1 && dx * dx + dy * dy <= radius * radius;
  };
}

auto Circle(float cx, float cy, float r) {
  return [=](float x, float y) { return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r; };
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: make_icon OUT.png SIZE\n");
    return 2;
  }
  const int size = std::atoi(argv[2]);
  if (size < 16 || size > 1024) {
    std::fprintf(stderr, "make_icon: SIZE must be from 16 to 1024\n");
    return 2;
  }
  Canvas c(size);
  // Sky, then the road narrowing towards the horizon, its edges and the centre dashes.
  c.Fill(Hex(0x4fa8e0), RoundedRect(0.04f, 0.04f, 0.96f, 0.96f, 0.18f));
  const auto inIcon = RoundedRect(0.04f, 0.04f, 0.96f, 0.96f, 0.18f);
  auto road = [&](float halfTop, float halfBottom) {
    return [=](float x, float y) {
      if (!inIcon(x, y) || y < 0.38f) return false;
      const float t = (y - 0.38f) / (0.96f - 0.38f);
      const float half = halfTop + (halfBottom - halfTop) * t;
      return std::abs(x - 0.5f) <= half;
    };
  };
  c.Fill(Hex(0x6fbf5a), [&](float x, float y) { return inIcon(x, y) && y >= 0.38f; });
  c.Fill(Hex(0xf2f2f2), road(0.09f, 0.47f));
  c.Fill(Hex(0x3b4049), road(0.075f, 0.42f));
  for (float y0 : {0.42f, 0.55f, 0.72f})
    c.Fill(Hex(0xf5d142), [=](float x, float y) {
      const float h = 0.05f + (y0 - 0.38f) * 0.12f;
      const float w = 0.008f + (y - 0.38f) * 0.03f;
      return y >= y0 && y <= y0 + h && std::abs(x - 0.5f) <= w;
    });
  // The car from behind: body, cabin, wheels, lights; the weapon on its roof.
  c.Fill(Hex(0x1d1f24), RoundedRect(0.27f, 0.76f, 0.37f, 0.88f, 0.025f));
  c.Fill(Hex(0x1d1f24), RoundedRect(0.63f, 0.76f, 0.73f, 0.88f, 0.025f));
  c.Fill(Hex(0xe2463c), RoundedRect(0.25f, 0.62f, 0.75f, 0.82f, 0.05f));
  c.Fill(Hex(0xb8322b), RoundedRect(0.32f, 0.52f, 0.68f, 0.66f, 0.05f));
  c.Fill(Hex(0x9fd4f2), RoundedRect(0.36f, 0.555f, 0.64f, 0.635f, 0.025f));
  c.Fill(Hex(0xffe08a), RoundedRect(0.28f, 0.68f, 0.36f, 0.72f, 0.012f));
  c.Fill(Hex(0xffe08a), RoundedRect(0.64f, 0.68f, 0.72f, 0.72f, 0.012f));
  c.Fill(Hex(0x2a2e36), RoundedRect(0.43f, 0.44f, 0.57f, 0.53f, 0.02f));
  c.Fill(Hex(0x2a2e36), RoundedRect(0.48f, 0.30f, 0.52f, 0.46f, 0.01f));
  // A coin, the game's reward.
  c.Fill(Hex(0xc98a12), Circle(0.78f, 0.22f, 0.11f));
  c.Fill(Hex(0xf7c531), Circle(0.78f, 0.22f, 0.085f));
  c.Fill(Hex(0xc98a12), RoundedRect(0.765f, 0.17f, 0.795f, 0.27f, 0.01f));

  std::string error;
  if (!engine::PngWriter::Write(argv[1], size, size, c.Bytes(), error)) {
    std::fprintf(stderr, "make_icon: %s\n", error.c_str());
    return 1;
  }
  return 0;
}
