// Collects quads (UI images, text, sprites, particles) of one pass into one stream vertex
// buffer, uploaded once, and draws them in submission order, splitting draws only where the
// program (plain shapes, text, each icon shape), the texture or the blend mode changes.
#pragma once

#include "engine/core/Math.h"
#include "engine/render/GlProgram.h"
#include "engine/render/ShaderSources.h"

#include "engine/render/Gl.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace engine {

enum class BlendMode { Alpha, Additive };

struct QuadStyle {
  int kind = 0;          // shaders::QuadKind
  Color color;
  float fill = 1.f;      // share of the width drawn, from the left
  float radius = 0.f;    // rounded-rect corner, in the quad's local units
  GLuint texture = 0;    // text quads
  Vec2 uvMin{0.f, 0.f};  // texture coordinates of the bottom-left corner
  Vec2 uvMax{1.f, 1.f};
};

// Where the batch draws: the camera matrix, and fog for quads in the world.
struct QuadPassParams {
  Mat4 viewProj{1.f};
  bool fog = false;
  Vec3 cameraPos{0.f};
  Vec2 fogRange{0.f, 1.f};

  // Quads in the world, fading into the fog as the meshes around them do.
  static QuadPassParams InWorld(const Mat4& viewProj, Vec3 cameraPos, Vec2 fogRange) {
    return QuadPassParams{viewProj, true, cameraPos, fogRange};
  }
};

class QuadBatch {
 public:
  QuadBatch() = default;
  ~QuadBatch();
  QuadBatch(const QuadBatch&) = delete;
  QuadBatch& operator=(const QuadBatch&) = delete;

  bool Init(std::string& error);

  void Begin(const QuadPassParams& params);
  void SetBlend(BlendMode mode);
  // `corners` in drawing space, counter-clockwise from the bottom-left; `halfSize` is the
  // quad's half extent in its own units (those of the corner radius).
  void Add(const Vec3 (&corners)[4], Vec2 halfSize, const QuadStyle& style);
  // A part of a quad: `local` gives the corners' positions in the whole quad (of half size
  // `halfSize`), so that the part draws exactly the pixels of the whole quad that it covers;
  // `colors`, when given, replaces the style's colour at each corner (interpolated by
  // kQuadFlat, the others take the first).
  void AddPart(const Vec3 (&corners)[4], const Vec2 (&local)[4], Vec2 halfSize, const QuadStyle& style,
               const Color (*colors)[4]);
  // Uploads and draws the pass. GL state other than blending is the caller's.
  void End();
  // Appends what End would draw, as bytes (equal bytes, equal picture while the textures
  // named hold what they held), then drops the pass without drawing it.
  void AppendAndDiscard(std::vector<unsigned char>& to);
  // Builds the next program that the passes may use and draws one quad with it in each
  // state they use (either blend, with and without the depth test, text from a texture like
  // the text cache's), so that neither this nor the driver builds it in the middle of play;
  // false once every one has had its turn. Draws a clear quad into the bound framebuffer:
  // the caller limits it (a scissor of one pixel).
  bool WarmUpNext();
  int DrawCalls() const { return drawCalls_; }
  void ResetStats() { drawCalls_ = 0; }

 private:
  struct Vertex {
    float position[3];
    float local[2];
    float half[2];
    float color[4];
    float shape[4];
    float uv[2];
  };
  struct Segment {
    size_t first = 0;
    size_t count = 0;
    int program = 0;  // ProgramFor
    GLuint texture = 0;
    BlendMode blend = BlendMode::Alpha;
  };
  struct Program {
    GlProgram gl;
    bool built = false;
    bool failed = false;
    uint64_t pass = 0;  // the pass whose uniforms it holds
    GLint uViewProj = -1, uCameraPos = -1, uFog = -1, uTexture = -1;
  };
  // One program per kind, and per kind with fog (kind + kQuadKinds).
  static constexpr int kPrograms = 2 * shaders::kQuadKinds;
  static int ProgramFor(int kind, bool fog);
  // Whether WarmUpNext takes the program of `kind` (the others are built on first use).
  static bool WarmedAhead(int kind, bool fog);
  void WarmUp(int kind, bool fog);
  // Hands the program's sources to the driver (once), without waiting for the build.
  void Start(int program);
  // The program, built on first use (or by WarmUpNext); null when it failed to build.
  Program* Get(int program);

  std::array<std::unique_ptr<Program>, kPrograms> programs_;
  QuadPassParams params_;
  uint64_t pass_ = 0;
  GLuint vao_ = 0;
  GLuint vbo_ = 0;
  size_t capacity_ = 0;
  std::vector<Vertex> vertices_;
  std::vector<Segment> segments_;
  GLuint texture_ = 0;
  BlendMode blend_ = BlendMode::Alpha;
  GLuint whiteTexture_ = 0;
  int drawCalls_ = 0;
  int warmed_ = 0;  // programs WarmUpNext has gone past
};

}  // namespace engine
