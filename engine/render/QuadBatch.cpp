/*
 * Collects quads as vertices and draws them in the order they were added, in as few calls as state
 * changes allow. Between Begin and End, each added quad extends the last segment or opens a new
 * one when its program, blend or text texture differs. End uploads all vertices once and walks the
 * segments, building a missing program on the way. AppendAndDiscard can take the place of End to
 * turn the batch into bytes for comparison. Programs are numbered by kind, with a second range of
 * the same length for fog, and are shared by warm-up and drawing.
 */
#include "engine/render/QuadBatch.h"

#include "engine/core/Log.h"
#include "engine/render/ShaderSources.h"

#include <glm/gtc/type_ptr.hpp>

#include <cstddef>

namespace engine {

QuadBatch::~QuadBatch() {
  if (vbo_) glDeleteBuffers(1, &vbo_);
  if (vao_) glDeleteVertexArrays(1, &vao_);
  if (whiteTexture_) glDeleteTextures(1, &whiteTexture_);
}

int QuadBatch::ProgramFor(int kind, bool fog) {
  // An unknown kind draws as a plain rect, as the shape body does.
  const bool known = kind == shaders::kQuadText || kind == shaders::kQuadFlat || shaders::IsShapeKind(kind) ||
                     shaders::IsIconKind(kind);
  // The fog variants follow the plain ones, so Start can recover the kind with a remainder and the
  // fog flag with a comparison.
  return (known ? kind : shaders::kQuadRect) + (fog ? shaders::kQuadKinds : 0);
}

// Takes a number from ProgramFor. Repeated calls return early once the program is started, so both
// warm-up and Get can call this freely.
void QuadBatch::Start(int program) {
  auto& slot = programs_[static_cast<size_t>(program)];
  if (!slot) slot = std::make_unique<Program>();
  Program& p = *slot;
  if (p.gl.Started()) return;
  const int kind = program % shaders::kQuadKinds;
  const bool fog = program >= shaders::kQuadKinds;
  std::string body = shaders::kQuadFragmentHead;
  const char* vertex = shaders::kQuadVertex;
  // The flat kind replaces the fragment head as well as the vertex source; the other kinds append
  // a body to the shared head.
  if (kind == shaders::kQuadFlat) {
    vertex = shaders::kQuadFlatVertex;
    body = shaders::kQuadFlatFragment;
  } else if (kind == shaders::kQuadText)
    body += shaders::kQuadTextBody;
  else if (shaders::IsIconKind(kind))
    body += shaders::kQuadIconBody;
  else
    body += shaders::kQuadShapeBody;
  // Kind and fog are fixed when the shader is compiled, so each program number gets its own
  // variant from the shared sources.
  const std::string defines = "#define KIND " + std::to_string(kind) + "\n#define FOG " + (fog ? "1" : "0") + "\n";
  p.gl.Start("quad " + std::to_string(program), vertex, body, defines);
}

// Waits for the driver if the program is not finished. A failure is remembered, so it is logged
// once and later calls return null at once.
QuadBatch::Program* QuadBatch::Get(int program) {
  Start(program);
  Program& p = *programs_[static_cast<size_t>(program)];
  if (p.failed) return nullptr;
  if (!p.built) {
    std::string error;
    if (!p.gl.Finish(error)) {
      Log::Error(error);
      p.failed = true;
      return nullptr;
    }
    p.built = true;
    // Locations exist only after a successful link, and are looked up once here rather than in
    // every pass.
    p.uViewProj = p.gl.Uniform("uViewProj");
    p.uCameraPos = p.gl.Uniform("uCameraPos");
    p.uFog = p.gl.Uniform("uFog");
    p.uTexture = p.gl.Uniform("uTexture");
  }
  return &p;
}

bool QuadBatch::WarmedAhead(int kind, bool fog) {
  // The screen's every kind; in the fog, what the world draws (bars, labels, particles).
  // Icons in the fog are rare in the world: they are built on first use.
  if (!fog) return true;
  return shaders::IsShapeKind(kind) || kind == shaders::kQuadText || kind == shaders::kQuadStar;
}

// Returns true whatever happens to the shaders: their build errors surface later, in Get.
bool QuadBatch::Init(std::string& error) {
  // No program is waited for here: each build would delay the first frame, most in a
  // browser, whose software rasteriser compiles slowly. The first frame builds what it draws
  // with, and WarmUpNext the others, one a frame. A browser compiles in a process of its own:
  // handed every program now, it works on them while the game loads.
  (void)error;
#ifdef __EMSCRIPTEN__
  for (int program = 0; program < kPrograms; ++program) {
    const int kind = program % shaders::kQuadKinds;
    const bool fog = program >= shaders::kQuadKinds;
    // A number whose kind ProgramFor maps to the plain rect is skipped, since no quad would ever
    // ask for it.
    if (ProgramFor(kind, fog) == program && WarmedAhead(kind, fog)) Start(program);
  }
#endif
  glGenVertexArrays(1, &vao_);
  glGenBuffers(1, &vbo_);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  const auto stride = static_cast<GLsizei>(sizeof(Vertex));
  // The vertex array records these offsets together with the buffer's name. End gives that buffer
  // new storage under the same name, so they need no repeating.
  auto attrib = [&](GLuint index, GLint size, size_t offset) {
    glEnableVertexAttribArray(index);
    glVertexAttribPointer(index, size, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offset));
  };
  attrib(0, 3, offsetof(Vertex, position));
  attrib(1, 2, offsetof(Vertex, local));
  attrib(2, 2, offsetof(Vertex, half));
  attrib(3, 4, offsetof(Vertex, color));
  attrib(4, 4, offsetof(Vertex, shape));
  attrib(5, 2, offsetof(Vertex, uv));
  glBindVertexArray(0);

  // Quads without text sample this, so a draw never reads an unbound texture.
  const unsigned char white[4] = {255, 255, 255, 255};
  glGenTextures(1, &whiteTexture_);
  glBindTexture(GL_TEXTURE_2D, whiteTexture_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
  // The default minifying filter expects mipmaps, and with only level 0 the texture would be
  // incomplete.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  return true;
}

// Warms at most one program per call and returns false once none is left. The counter only moves
// forward, and skipped numbers do not use up a call.
bool QuadBatch::WarmUpNext() {
  while (warmed_ < kPrograms) {
    const int program = warmed_++;
    const int kind = program % shaders::kQuadKinds;
    const bool fog = program >= shaders::kQuadKinds;
    if (ProgramFor(kind, fog) != program || !WarmedAhead(kind, fog)) continue;
    WarmUp(kind, fog);
    return true;
  }
  return false;
}

// Draws four quads: both blends with the depth test off, then both with it on. It runs its own
// Begin and End, so calling it in the middle of a pass would drop the quads already collected.
void QuadBatch::WarmUp(int kind, bool fog) {
  GLuint texture = 0;
  if (kind == shaders::kQuadText) {
    // Text from a texture like the text cache's.
    const unsigned char texels[16] = {255, 255, 255, 255, 255, 255, 255, 0, 255, 255, 255, 0, 255, 255, 255, 255};
    texture = NewLinearTexture();
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 2, 2, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels);
  }
  const Vec3 corners[4] = {{-1.f, -1.f, 0.f}, {1.f, -1.f, 0.f}, {1.f, 1.f, 0.f}, {-1.f, 1.f, 0.f}};
  glDepthMask(GL_FALSE);
  for (const bool depth : {false, true}) {
    if (depth)
      glEnable(GL_DEPTH_TEST);
    else
      glDisable(GL_DEPTH_TEST);
    QuadPassParams params;
    params.fog = fog;
    Begin(params);
    for (const BlendMode blend : {BlendMode::Alpha, BlendMode::Additive}) {
      SetBlend(blend);
      QuadStyle style;
      style.kind = kind;
      // Clear colour: either blend leaves the pixel as it was, so a warm-up never shows.
      style.color = Color(0.f, 0.f, 0.f, 0.f);
      style.texture = texture;
      Add(corners, Vec2(1.f), style);
    }
    End();
  }
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_BLEND);
  glBindTexture(GL_TEXTURE_2D, 0);
  // Deleted only after End, because the segments refer to the texture until they are drawn.
  if (texture) glDeleteTextures(1, &texture);
  // Keeps warm-up draws out of the count.
  drawCalls_ = 0;
}

void QuadBatch::Begin(const QuadPassParams& params) {
  vertices_.clear();
  segments_.clear();
  texture_ = whiteTexture_;
  blend_ = BlendMode::Alpha;
  params_ = params;
  // A new pass number makes each program load its uniforms again at its first use.
  ++pass_;
}

// Applies to quads added from now on; those already collected keep their blend.
void QuadBatch::SetBlend(BlendMode mode) { blend_ = mode; }

// The corners have to run in the order of the local points: (-,-), (+,-), (+,+), (-,+).
void QuadBatch::Add(const Vec3 (&corners)[4], Vec2 halfSize, const QuadStyle& style) {
  const Vec2 local[4] = {{-halfSize.x, -halfSize.y}, {halfSize.x, -halfSize.y}, {halfSize.x, halfSize.y},
                         {-halfSize.x, halfSize.y}};
  AddPart(corners, local, halfSize, style, nullptr);
}

// Local coordinates are given separately from the half size, so a quad can cover just a part of a
// larger shape. With null colours the style's colour fills all four corners.
void QuadBatch::AddPart(const Vec3 (&corners)[4], const Vec2 (&local)[4], Vec2 halfSize, const QuadStyle& style,
                        const Color (*colors)[4]) {
  // Only text samples its texture; other quads keep whatever texture is bound.
  const int program = ProgramFor(style.kind, params_.fog);
  if (style.texture) texture_ = style.texture;
  // After text with texture 7, a rect opens a segment because the program differs; a second rect
  // without a texture joins it. Text with texture 9 directly after text with 7 splits, as it
  // samples another image.
  if (segments_.empty() || segments_.back().blend != blend_ || segments_.back().program != program ||
      (style.texture && segments_.back().texture != texture_)) {
    Segment s;
    s.first = vertices_.size();
    s.program = program;
    s.texture = texture_;
    s.blend = blend_;
    segments_.push_back(s);
  }
  const Vec2 uv[4] = {style.uvMin, {style.uvMax.x, style.uvMin.y}, style.uvMax, {style.uvMin.x, style.uvMax.y}};
  // Two triangles sharing the diagonal from corner 0 to corner 2.
  const int order[6] = {0, 1, 2, 0, 2, 3};
  for (int i : order) {
    // Zeroed because the last shape component is not written below, and AppendAndDiscard compares
    // raw vertex bytes.
    Vertex v{};
    v.position[0] = corners[i].x;
    v.position[1] = corners[i].y;
    v.position[2] = corners[i].z;
    v.local[0] = local[i].x;
    v.local[1] = local[i].y;
    v.half[0] = halfSize.x;
    v.half[1] = halfSize.y;
    const Color& c = colors ? (*colors)[i] : style.color;
    v.color[0] = c.r;
    v.color[1] = c.g;
    v.color[2] = c.b;
    v.color[3] = c.a;
    v.shape[0] = static_cast<float>(style.kind);
    v.shape[1] = style.fill;
    v.shape[2] = style.radius;
    v.uv[0] = uv[i].x;
    v.uv[1] = uv[i].y;
    vertices_.push_back(v);
  }
  segments_.back().count += 6;
}

namespace {

// Meant for plain values without padding: padding bytes could differ between equal values.
template <class T>
void AppendBytes(std::vector<unsigned char>& to, const T& value) {
  const auto* b = reinterpret_cast<const unsigned char*>(&value);
  to.insert(to.end(), b, b + sizeof value);
}

}  // namespace

// An empty batch adds only its zero count, so changed pass parameters do not matter when nothing
// would be drawn.
void QuadBatch::AppendAndDiscard(std::vector<unsigned char>& to) {
  AppendBytes(to, vertices_.size());
  if (!vertices_.empty()) {
    AppendBytes(to, params_.viewProj);
    AppendBytes(to, params_.fog);
    AppendBytes(to, params_.cameraPos);
    AppendBytes(to, params_.fogRange);
    AppendBytes(to, segments_.size());
    // Written field by field so that padding inside a segment stays out of the bytes. The texture
    // counts by its GL name, not by its texels.
    for (const Segment& s : segments_) {
      AppendBytes(to, s.first);
      AppendBytes(to, s.count);
      AppendBytes(to, s.program);
      AppendBytes(to, s.texture);
      AppendBytes(to, s.blend);
    }
    const auto* v = reinterpret_cast<const unsigned char*>(vertices_.data());
    to.insert(to.end(), v, v + vertices_.size() * sizeof(Vertex));
  }
  vertices_.clear();
  segments_.clear();
}

// Leaves depth testing and the depth mask as the caller set them, and leaves blending on.
void QuadBatch::End() {
  if (vertices_.empty()) return;
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  const size_t bytes = vertices_.size() * sizeof(Vertex);
  // A fresh store each pass: the driver never waits for last frame's draws to finish.
  if (bytes > capacity_) capacity_ = bytes * 2;
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity_), nullptr, GL_STREAM_DRAW);
  glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), vertices_.data());
  glEnable(GL_BLEND);
  glActiveTexture(GL_TEXTURE0);
  // No program has this number, so the first drawn segment binds its own.
  int current = -1;
  for (const Segment& s : segments_) {
    Program* p = Get(s.program);
    // Only the quads of a failed program are left out; later segments still draw.
    if (!p) continue;
    if (s.program != current) {
      current = s.program;
      p->gl.Use();
      // Uniform values stay with their program, so segments alternating A, B, A load them once for
      // A and once for B.
      if (p->pass != pass_) {
        p->pass = pass_;
        glUniformMatrix4fv(p->uViewProj, 1, GL_FALSE, glm::value_ptr(params_.viewProj));
        glUniform3fv(p->uCameraPos, 1, glm::value_ptr(params_.cameraPos));
        glUniform2fv(p->uFog, 1, glm::value_ptr(params_.fogRange));
        glUniform1i(p->uTexture, 0);
      }
    }
    // Additive: a source of 0.5 with alpha 0.4 over 0.6 gives 0.2 + 0.6 = 0.8, and the target's
    // alpha is unchanged.
    if (s.blend == BlendMode::Additive)
      glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
    else
      glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glBindTexture(GL_TEXTURE_2D, s.texture);
    glDrawArrays(GL_TRIANGLES, static_cast<GLint>(s.first), static_cast<GLsizei>(s.count));
    ++drawCalls_;
  }
  glBindVertexArray(0);
  // Emptied so that a second End draws nothing.
  vertices_.clear();
  segments_.clear();
}

}  // namespace engine
