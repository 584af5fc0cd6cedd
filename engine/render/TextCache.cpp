/*
 * Turns label strings into GL textures and keeps them between frames. Get looks up a key built
 * from the text and its style, and on a miss rasterises with SDL_ttf, optionally composites a dark
 * rim, and uploads the result. Each lookup stamps the entry with the current frame number;
 * EndFrame advances that number and evicts by age and by total bytes. Init must succeed before
 * Get, and a GL context must be current for uploads and deletions.
 */
#include "engine/render/TextCache.h"

#include "engine/core/Log.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <unordered_map>
#include <vector>

namespace engine {

namespace {

constexpr size_t kByteBudget = 48u << 20;  // textures kept at most, in bytes
constexpr uint64_t kIdleFrames = 300;       // unused this long: dropped even under budget

struct Entry {
  TextTexture tex;
  uint64_t lastUsed = 0;
  size_t bytes = 0;
};

}  // namespace

struct TextCache::Impl {
  std::string regularPath;
  std::string boldPath;
  std::map<std::pair<int, bool>, TTF_Font*> fonts;
  std::unordered_map<std::string, Entry> entries;
  size_t bytes = 0;
  uint64_t frame = 1;
  uint64_t uploads = 0;

  // Deletes GL textures and closes fonts, so the GL context and SDL_ttf must still be alive when
  // the cache is destroyed.
  ~Impl() {
    for (auto& [key, e] : entries) glDeleteTextures(1, &e.tex.texture);
    for (auto& [key, f] : fonts) TTF_CloseFont(f);
  }

  TTF_Font* Font(int size, bool bold) {
    const auto key = std::make_pair(size, bold);
    if (auto it = fonts.find(key); it != fonts.end()) return it->second;
    TTF_Font* f = TTF_OpenFont((bold ? boldPath : regularPath).c_str(), size);
    if (!f) Log::Error(std::string("Cannot open font: ") + TTF_GetError());
    // A failed open is stored as null too, so a bad size is logged once and not tried again.
    fonts[key] = f;
    return f;
  }
};

TextCache::TextCache() : impl_(std::make_unique<Impl>()) {}
TextCache::~TextCache() = default;

bool TextCache::Init(const std::string& fontDir, std::string& error) {
  namespace fs = std::filesystem;
  std::vector<fs::path> dirs;
  const char* env = std::getenv("ROADMERGE_FONT_DIR");
  if (!fontDir.empty()) {
    dirs.emplace_back(fontDir);
  } else if (env && *env) {
    dirs.emplace_back(env);  // a folder asked for is the only one looked in
  } else {
    dirs.emplace_back("/usr/share/fonts/truetype/dejavu");
    dirs.emplace_back("/usr/local/share/fonts/truetype/dejavu");
    dirs.emplace_back("/usr/share/fonts/TTF");
  }
  for (const char* name : {"DejaVuSans.ttf", "DejaVuSans-Bold.ttf"}) {
    std::string found;
    for (const auto& d : dirs) {
      // The error_code overload makes an unreadable or missing folder count as not found instead
      // of throwing.
      std::error_code ec;
      if (fs::is_regular_file(d / name, ec)) {
        found = (d / name).string();
        break;
      }
    }
    if (found.empty()) {
      std::string looked;
      for (const auto& d : dirs) looked += (looked.empty() ? "" : ", ") + d.string();
      error = std::string("font file ") + name + " not found (looked in " + looked +
              "); install the fonts-dejavu-core package or set ROADMERGE_FONT_DIR";
      return false;
    }
    (std::string(name) == "DejaVuSans.ttf" ? impl_->regularPath : impl_->boldPath) = found;
  }
  // Opening once here turns an unreadable file into a start-up error instead of blank labels.
  if (!impl_->Font(32, false) || !impl_->Font(32, true)) {
    error = std::string("font file cannot be read: ") + TTF_GetError();
    return false;
  }
  return true;
}

// Rounds to steps of 1 up to 24, 2 up to 64 and 4 above, so a label that changes size smoothly
// reuses textures instead of rasterising at every size. For example 33 becomes 34 and 70 becomes
// 72. The negated test also sends NaN to 0, which Get answers with null.
int TextCache::RasterSize(float pixelSize) {
  if (!(pixelSize > 0.f)) return 0;
  float s = pixelSize;
  if (s <= 24.f) s = std::round(s);
  else if (s <= 64.f) s = std::round(s / 2.f) * 2.f;
  else s = std::round(s / 4.f) * 4.f;
  return static_cast<int>(std::clamp(s, 4.f, 256.f));
}

const TextTexture* TextCache::Get(const std::string& text, int rasterSize, bool bold, bool outline,
                                  TextWrapAlign align) {
  if (text.empty() || rasterSize <= 0) return nullptr;
  const bool multiline = text.find('\n') != std::string::npos;
  std::string key = text;
  // The separator keeps digits at the end of the text apart from the size: without it "a1" at 24
  // and "a" at 124 would share a key.
  key += '\x1f';
  key += std::to_string(rasterSize);
  key += bold ? 'b' : 'r';
  key += outline ? 'o' : '-';
  // Alignment only matters with several lines, so single-line labels share one texture whatever
  // their alignment.
  if (multiline) key += static_cast<char>('0' + static_cast<int>(align));
  if (auto it = impl_->entries.find(key); it != impl_->entries.end()) {
    it->second.lastUsed = impl_->frame;
    // A texture of 0 marks a rasterisation that failed earlier. The hit refreshes its age, so it
    // is not retried while the label keeps being asked for.
    return it->second.tex.texture ? &it->second.tex : nullptr;
  }

  TTF_Font* font = impl_->Font(rasterSize, bold);
  Entry entry;
  entry.lastUsed = impl_->frame;
  if (!font) {
    impl_->entries.emplace(key, entry);
    return nullptr;
  }
  TTF_SetFontWrappedAlign(font, align == TextWrapAlign::Left    ? TTF_WRAPPED_ALIGN_LEFT
                                : align == TextWrapAlign::Right ? TTF_WRAPPED_ALIGN_RIGHT
                                                                : TTF_WRAPPED_ALIGN_CENTER);
  auto render = [&](SDL_Color c) -> SDL_Surface* {
    // A wrap width of 0 breaks lines only at the newlines in the text.
    SDL_Surface* raw = multiline ? TTF_RenderUTF8_Blended_Wrapped(font, text.c_str(), c, 0)
                                 : TTF_RenderUTF8_Blended(font, text.c_str(), c);
    if (!raw) return nullptr;
    // SDL2_ttf hands out ARGB8888 with a padded pitch; GL wants bytes in R, G, B, A order.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(raw);
    return rgba;
  };
  // White, so that multiplying by the label colour in the shader gives exactly that colour.
  SDL_Surface* fill = render(SDL_Color{255, 255, 255, 255});
  if (!fill) {
    impl_->entries.emplace(key, entry);
    return nullptr;
  }
  int width = fill->w, height = fill->h;
  std::vector<uint8_t> composed;
  if (outline) {
    // A dark rim drawn from the outlined glyphs, the white fill composited over it, so one
    // texture tinted by the label colour keeps its dark edge.
    const int rim = std::max(1, static_cast<int>(std::lround(rasterSize * 0.08)));
    TTF_SetFontOutline(font, rim);
    SDL_Surface* back = render(SDL_Color{0, 0, 0, 255});
    // The font object is shared by all labels of this size and weight, so the outline must be
    // reset or later plain text would come out outlined.
    TTF_SetFontOutline(font, 0);
    if (back) {
      width = back->w;
      height = back->h;
      composed.assign(static_cast<size_t>(width) * static_cast<size_t>(height) * 4, 0);
      for (int y = 0; y < height; ++y) {
        const auto* src = static_cast<const uint8_t*>(back->pixels) + y * back->pitch;
        std::copy(src, src + width * 4, composed.data() + static_cast<size_t>(y) * width * 4);
      }
      // The outlined raster is larger than the fill, so half the difference on each axis centres
      // the fill within its rim.
      const int ox = (back->w - fill->w) / 2, oy = (back->h - fill->h) / 2;
      for (int y = 0; y < fill->h && y + oy < height; ++y) {
        const auto* src = static_cast<const uint8_t*>(fill->pixels) + y * fill->pitch;
        for (int x = 0; x < fill->w && x + ox < width; ++x) {
          uint8_t* dst = composed.data() + (static_cast<size_t>(y + oy) * width + (x + ox)) * 4;
          const float fa = src[x * 4 + 3] / 255.f;
          const float ba = dst[3] / 255.f;
          // Standard "over" blending of white on black with straight alpha, hence the division by
          // the combined alpha. A fill alpha of 128 over an opaque rim gives grey 128 and alpha
          // 255.
          const float a = fa + ba * (1.f - fa);
          const uint8_t grey = a > 0.f ? static_cast<uint8_t>(std::lround(255.f * fa / a)) : 0;
          dst[0] = dst[1] = dst[2] = grey;
          dst[3] = static_cast<uint8_t>(std::lround(a * 255.f));
        }
      }
      SDL_FreeSurface(back);
    }
  }

  const GLuint tex = NewLinearTexture();
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  if (!composed.empty()) {
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, composed.data());
  } else {
    // SDL may pad its rows, so GL is told the real row length in pixels (4 bytes each). It is set
    // back to 0 afterwards because this state would skew later uploads.
    glPixelStorei(GL_UNPACK_ROW_LENGTH, fill->pitch / 4);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, fill->pixels);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
  }
  SDL_FreeSurface(fill);
  ++impl_->uploads;

  entry.tex = TextTexture{tex, Vec2i(width, height), rasterSize};
  entry.bytes = static_cast<size_t>(width) * static_cast<size_t>(height) * 4;
  impl_->bytes += entry.bytes;
  auto [it, inserted] = impl_->entries.emplace(std::move(key), entry);
  (void)inserted;
  // The map keeps its elements in place when it grows, so this pointer holds until EndFrame drops
  // the entry.
  return &it->second.tex;
}

void TextCache::EndFrame() {
  Impl& m = *impl_;
  // The old value is the frame just finished, so entries drawn in it have lastUsed equal to now.
  const uint64_t now = m.frame++;
  auto drop = [&](auto it) {
    if (it->second.tex.texture) glDeleteTextures(1, &it->second.tex.texture);
    m.bytes -= it->second.bytes;
    return m.entries.erase(it);
  };
  // An entry last used in frame 100 survives the end of frame 400 and goes at the end of frame
  // 401. Erasing returns the next iterator, so the loop advances either way.
  for (auto it = m.entries.begin(); it != m.entries.end();)
    it = (now - it->second.lastUsed > kIdleFrames) ? drop(it) : std::next(it);
  if (m.bytes <= kByteBudget) return;
  // Over budget: the least recently used go first, never one drawn this frame.
  std::vector<std::pair<uint64_t, std::string>> byAge;
  // Keys are copied because drop erases from the map. If this frame's labels alone exceed the
  // budget, the total stays above it.
  for (const auto& [key, e] : m.entries)
    if (e.lastUsed < now) byAge.emplace_back(e.lastUsed, key);
  std::sort(byAge.begin(), byAge.end());
  for (const auto& [age, key] : byAge) {
    if (m.bytes <= kByteBudget) break;
    drop(m.entries.find(key));
  }
}

size_t TextCache::EntryCount() const { return impl_->entries.size(); }
size_t TextCache::TextureBytes() const { return impl_->bytes; }
uint64_t TextCache::Uploads() const { return impl_->uploads; }

}  // namespace engine
