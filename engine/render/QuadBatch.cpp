#include "engine/render/QuadBatch.h"

#include "engine/render/ShaderSources.h"

#include <glm/gtc/type_ptr.hpp>

#include <cstddef>

namespace engine {

QuadBatch::~QuadBatch() {
  if (vbo_) glDeleteBuffers(1, &vbo_);
  if (vao_) glDeleteVertexArrays(1, &vao_);
  if (whiteTexture_) glDeleteTextures(1, &whiteTexture_);
}

bool QuadBatch::Init(std::string& error) {
  if (!program_.Build("quad", shaders::kQuadVertex, shaders::kQuadFragment, error)) return false;
  uViewProj_ = program_.Uniform("uViewProj");
  uFogOn_ = program_.Uniform("uFogOn");
  uCameraPos_ = program_.Uniform("uCameraPos");
  uFog_ = program_.Uniform("uFog");
  uTexture_ = program_.Uniform("uTexture");

  glGenVertexArrays(1, &vao_);
  glGenBuffers(1, &vbo_);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  const auto stride = static_cast<GLsizei>(sizeof(Vertex));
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
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  return true;
}

void QuadBatch::Begin(const QuadPassParams& params) {
  vertices_.clear();
  segments_.clear();
  texture_ = whiteTexture_;
  blend_ = BlendMode::Alpha;
  program_.Use();
  glUniformMatrix4fv(uViewProj_, 1, GL_FALSE, glm::value_ptr(params.viewProj));
  glUniform1f(uFogOn_, params.fog ? 1.f : 0.f);
  glUniform3fv(uCameraPos_, 1, glm::value_ptr(params.cameraPos));
  glUniform2fv(uFog_, 1, glm::value_ptr(params.fogRange));
  glUniform1i(uTexture_, 0);
}

void QuadBatch::SetBlend(BlendMode mode) { blend_ = mode; }

void QuadBatch::Add(const Vec3 (&corners)[4], Vec2 halfSize, const QuadStyle& style) {
  // Shape quads do not sample: they join whatever texture the open segment has, and a
  // segment of shapes only takes the first texture that comes.
  if (style.texture) {
    texture_ = style.texture;
    if (!segments_.empty() && segments_.back().texture == whiteTexture_ && segments_.back().blend == blend_)
      segments_.back().texture = texture_;
  }
  if (segments_.empty() || segments_.back().blend != blend_ ||
      (style.texture && segments_.back().texture != texture_)) {
    Segment s;
    s.first = vertices_.size();
    s.texture = texture_;
    s.blend = blend_;
    segments_.push_back(s);
  }
  const Vec2 local[4] = {{-halfSize.x, -halfSize.y}, {halfSize.x, -halfSize.y}, {halfSize.x, halfSize.y},
                         {-halfSize.x, halfSize.y}};
  const Vec2 uv[4] = {style.uvMin, {style.uvMax.x, style.uvMin.y}, style.uvMax, {style.uvMin.x, style.uvMax.y}};
  const int order[6] = {0, 1, 2, 0, 2, 3};
  for (int i : order) {
    Vertex v{};
    v.position[0] = corners[i].x;
    v.position[1] = corners[i].y;
    v.position[2] = corners[i].z;
    v.local[0] = local[i].x;
    v.local[1] = local[i].y;
    v.half[0] = halfSize.x;
    v.half[1] = halfSize.y;
    v.color[0] = style.color.r;
    v.color[1] = style.color.g;
    v.color[2] = style.color.b;
    v.color[3] = style.color.a;
    v.shape[0] = static_cast<float>(style.kind);
    v.shape[1] = style.fill;
    v.shape[2] = style.radius;
    v.uv[0] = uv[i].x;
    v.uv[1] = uv[i].y;
    vertices_.push_back(v);
  }
  segments_.back().count += 6;
}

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
  for (const Segment& s : segments_) {
    if (s.blend == BlendMode::Additive)
      glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
    else
      glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glBindTexture(GL_TEXTURE_2D, s.texture);
    glDrawArrays(GL_TRIANGLES, static_cast<GLint>(s.first), static_cast<GLsizei>(s.count));
    ++drawCalls_;
  }
  glBindVertexArray(0);
  vertices_.clear();
  segments_.clear();
}

}  // namespace engine
