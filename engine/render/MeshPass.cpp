/*
 * Turns a list of mesh components into sorted instance lists and draws each list with instanced
 * calls. Prepare culls, packs and sorts into an opaque and a translucent list; Draw runs it and
 * then draws the opaque one, and DrawTranslucent later draws the other from the same lists. Both
 * go through SetUniforms and then DrawRuns, which uploads the instances to one shared buffer and
 * splits them where the shape changes. Init has to succeed before anything is drawn, and
 * DrawTranslucent relies on the preceding Prepare.
 */
#include "engine/render/MeshPass.h"

#include "engine/core/SceneNode.h"
#include "engine/render/ShaderSources.h"
#include "engine/render/UnitMeshes.h"
#include "engine/view/MeshRenderer.h"

#include <glm/gtc/type_ptr.hpp>

#include <algorithm>
#include <cstring>

namespace engine {

// Needs the GL context to be current still. Names that are zero because Init stopped early are
// ignored by the delete calls.
MeshPass::~MeshPass() {
  glDeleteBuffers(kShapes, vbo_.data());
  glDeleteVertexArrays(kShapes, vao_.data());
  if (instanceVbo_) glDeleteBuffers(1, &instanceVbo_);
}

bool MeshPass::Init(std::string& error) {
  if (!program_.Build("mesh", shaders::kMeshVertex, shaders::kMeshFragment, error)) return false;
  glGenVertexArrays(kShapes, vao_.data());
  glGenBuffers(kShapes, vbo_.data());
  glGenBuffers(1, &instanceVbo_);
  for (int s = 0; s < kShapes; ++s) {
    const auto vertices = UnitMeshes::Build(static_cast<MeshShape>(s));
    vertexCount_[static_cast<size_t>(s)] = static_cast<GLsizei>(vertices.size());
    glBindVertexArray(vao_[static_cast<size_t>(s)]);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_[static_cast<size_t>(s)]);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(MeshVertex)), vertices.data(),
                 GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), reinterpret_cast<const void*>(0));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                          reinterpret_cast<const void*>(offsetof(MeshVertex, normal)));
    // Attributes 2 to 9 advance once per instance: four model columns, three normal columns and
    // the colour. Their pointers are left to DrawRuns, because the offset differs for each run.
    for (GLuint a = 2; a <= 9; ++a) {
      glEnableVertexAttribArray(a);
      glVertexAttribDivisor(a, 1);
    }
  }
  glBindVertexArray(0);
  return true;
}

namespace {

// The transpose of the inverse up to a factor (the cofactor matrix): well defined even for a
// node flattened to zero scale on one axis, where the inverse does not exist.
glm::mat3 NormalMatrix(const Mat4& m) {
  // For a scale of (2, 1, 0) the columns are (2,0,0), (0,1,0) and zero. The first two results are
  // zero and the third is (0,0,2), so the flattened face keeps its normal direction.
  const Vec3 c0(m[0]), c1(m[1]), c2(m[2]);
  return glm::mat3(glm::cross(c1, c2), glm::cross(c2, c0), glm::cross(c0, c1));
}

// The planes of the view volume (normals inward), with the far one where the fog has
// swallowed everything: what lies beyond would be drawn in the colour of the sky behind it.
std::array<Vec4, 6> FrustumPlanes(const Mat4& viewProj, const WorldView& view) {
  // The transpose makes the matrix rows reachable by index. The clip test -w <= x then reads
  // dot(row3 + row0, point) >= 0, and the other sides follow in the same way; the fifth entry is
  // the near plane.
  const glm::mat4 t = glm::transpose(viewProj);
  std::array<Vec4, 6> p = {t[3] + t[0], t[3] - t[0], t[3] + t[1], t[3] - t[1], t[3] + t[2], Vec4(0.f)};
  // Scaled to unit normals so that plane distances are world units and can be compared with a
  // radius. The sixth plane is not scaled, so it needs a unit camera direction.
  for (int i = 0; i < 5; ++i) p[static_cast<size_t>(i)] /= glm::length(Vec3(p[static_cast<size_t>(i)]));
  // With the camera at the origin looking along +z and a fog end of 85, this is (0, 0, -1, 85). A
  // centre at z = 90 gives -5: a sphere of radius 3 is dropped, one of radius 6 stays.
  p[5] = Vec4(-view.cameraForward, glm::dot(view.cameraForward, view.cameraPos) + view.fogRange.y);
  return p;
}

// One plane with the whole sphere behind it is enough. A sphere near a corner of the volume can be
// kept though it is out of view, which costs a draw but loses nothing.
bool Outside(const std::array<Vec4, 6>& planes, Vec3 centre, float radius) {
  for (const Vec4& p : planes)
    if (glm::dot(Vec3(p), centre) + p.w < -radius) return true;
  return false;
}

}  // namespace

void MeshPass::Draw(const std::vector<const MeshRenderer*>& meshes, const WorldView& view,
                    const RenderSettings& settings) {
  Prepare(meshes, view);
  SetUniforms(view, settings);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  DrawRuns(opaque_);
  glBindVertexArray(0);
}

// The count before each list marks where opaque ends and translucent begins. Depth is left out
// because it only decided the order, which the bytes already show. The view and the settings are
// not included, so the caller has to append them if they can change.
void MeshPass::AppendPrepared(std::vector<unsigned char>& to) const {
  for (const auto* list : {&opaque_, &translucent_}) {
    const size_t count = list->size();
    const auto* c = reinterpret_cast<const unsigned char*>(&count);
    to.insert(to.end(), c, c + sizeof count);
    for (const Item& item : *list) {
      const auto* shape = reinterpret_cast<const unsigned char*>(&item.shape);
      to.insert(to.end(), shape, shape + sizeof item.shape);
      const auto* data = reinterpret_cast<const unsigned char*>(&item.data);
      to.insert(to.end(), data, data + sizeof item.data);
    }
  }
}

void MeshPass::Prepare(const std::vector<const MeshRenderer*>& meshes, const WorldView& view) {
  drawCalls_ = 0;
  instances_ = 0;
  opaque_.clear();
  translucent_.clear();
  const auto planes = FrustumPlanes(view.viewProj, view);
  culled_ = 0;
  for (const MeshRenderer* mesh : meshes) {
    // Fully transparent meshes are skipped without counting as culled.
    if (mesh->color.a <= 0.f) continue;
    const Mat4& model = mesh->Node().LocalToWorld();
    // A sphere around the unit cube's corners, scaled as the node is.
    const float radius = 0.5f * (glm::length(Vec3(model[0])) + glm::length(Vec3(model[1])) + glm::length(Vec3(model[2])));
    // Half the sum of the axis lengths is never less than the half diagonal: a scale of (2, 1, 1)
    // gives 2 where the corner lies at about 1.22.
    if (Outside(planes, Vec3(model[3]), radius)) {
      ++culled_;
      continue;
    }
    Item item;
    item.shape = static_cast<int>(mesh->shape);
    const Vec3 pos(model[3]);
    // Distance along the view direction, not straight to the camera.
    item.depth = glm::dot(pos - view.cameraPos, view.cameraForward);
    std::memcpy(item.data.model, glm::value_ptr(model), sizeof(item.data.model));
    const glm::mat3 n = NormalMatrix(model);
    for (int c = 0; c < 3; ++c) {
      item.data.normal[c * 4 + 0] = n[c].x;
      item.data.normal[c * 4 + 1] = n[c].y;
      item.data.normal[c * 4 + 2] = n[c].z;
      item.data.normal[c * 4 + 3] = 0.f;
    }
    // The unused w slots of the normal columns carry the flags. This must follow the loop, which
    // writes zero there.
    item.data.normal[3] = mesh->unlit ? 1.f : 0.f;
    item.data.normal[7] = mesh->highlight;
    item.data.color[0] = mesh->color.r;
    item.data.color[1] = mesh->color.g;
    item.data.color[2] = mesh->color.b;
    item.data.color[3] = mesh->color.a;
    (mesh->color.a >= 0.999f ? opaque_ : translucent_).push_back(item);
  }
  // Opaque: grouped by shape for few draws, near first within a shape so hidden pixels are
  // rejected by depth before shading. Translucent: far first, as blending needs.
  std::sort(opaque_.begin(), opaque_.end(), [](const Item& a, const Item& b) {
    return a.shape != b.shape ? a.shape < b.shape : a.depth < b.depth;
  });
  // Shape is not considered here, so alternating shapes cost a draw call each: A, B, A makes
  // three.
  std::sort(translucent_.begin(), translucent_.end(), [](const Item& a, const Item& b) { return a.depth > b.depth; });
}

// Sets the uniforms again because another pass may have changed the current program. The depth
// function is not set, so the one from Draw is expected to hold.
void MeshPass::DrawTranslucent(const WorldView& view, const RenderSettings& settings) {
  if (translucent_.empty()) return;
  SetUniforms(view, settings);
  glEnable(GL_DEPTH_TEST);
  glEnable(GL_BLEND);
  // The separate alpha factor keeps an opaque target opaque: source alpha 0.5 over 1 gives 0.5 +
  // 0.5 = 1.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  // Without depth writes, translucent meshes do not hide each other. The mask is restored
  // afterwards because it also governs depth clears.
  glDepthMask(GL_FALSE);
  DrawRuns(translucent_);
  glDepthMask(GL_TRUE);
  glBindVertexArray(0);
}

// Uses shape 0 with default view and settings, so Init must have run. The instance is opaque white
// and can touch pixels, so anything meant to be seen is drawn afterwards.
void MeshPass::WarmUp() {
  std::vector<Item> one(1);
  Item& item = one.front();
  item.shape = 0;
  item.depth = 0.f;
  const Mat4 model(1.f);
  std::memcpy(item.data.model, glm::value_ptr(model), sizeof(item.data.model));
  std::fill(std::begin(item.data.normal), std::end(item.data.normal), 0.f);
  item.data.normal[0] = item.data.normal[5] = item.data.normal[10] = 1.f;
  std::fill(std::begin(item.data.color), std::end(item.data.color), 1.f);
  SetUniforms(WorldView{}, RenderSettings{});
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  DrawRuns(one);
  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glDepthMask(GL_FALSE);
  DrawRuns(one);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  glBindVertexArray(0);
  drawCalls_ = instances_ = 0;
}

void MeshPass::SetUniforms(const WorldView& view, const RenderSettings& settings) {
  // The uniform calls act on the current program, so it is bound first. A name the linked program
  // does not use gives location -1, which GL ignores.
  program_.Use();
  glUniformMatrix4fv(program_.Uniform("uViewProj"), 1, GL_FALSE, glm::value_ptr(view.viewProj));
  glUniform3fv(program_.Uniform("uCameraPos"), 1, glm::value_ptr(view.cameraPos));
  glUniform3fv(program_.Uniform("uCameraForward"), 1, glm::value_ptr(view.cameraForward));
  glUniform3fv(program_.Uniform("uSunDir"), 1, glm::value_ptr(settings.sunDirection));
  glUniform3fv(program_.Uniform("uSunColor"), 1, glm::value_ptr(settings.sunColor));
  glUniform3fv(program_.Uniform("uSkyAmbient"), 1, glm::value_ptr(settings.skyAmbient));
  glUniform3fv(program_.Uniform("uGroundAmbient"), 1, glm::value_ptr(settings.groundAmbient));
  glUniform3fv(program_.Uniform("uFogColor"), 1, glm::value_ptr(view.fogColor));
  glUniform2fv(program_.Uniform("uFog"), 1, glm::value_ptr(view.fogRange));
}

void MeshPass::DrawRuns(const std::vector<Item>& items) {
  if (items.empty()) return;
  upload_.clear();
  for (const Item& item : items) upload_.push_back(item.data);
  glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
  const size_t bytes = upload_.size() * sizeof(Instance);
  // An Instance is 32 floats, 128 bytes. A list of 100 needs 12800 bytes and reserves 25600, so
  // the size grows again only past 200.
  if (bytes > instanceCapacity_) instanceCapacity_ = bytes * 2;
  // Passing null gives the buffer new storage, so the upload need not wait for draws still reading
  // the old contents.
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceCapacity_), nullptr, GL_STREAM_DRAW);
  glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), upload_.data());
  instances_ += static_cast<int>(items.size());

  size_t first = 0;
  while (first < items.size()) {
    size_t end = first + 1;
    while (end < items.size() && items[end].shape == items[first].shape) ++end;
    const auto shape = static_cast<size_t>(items[first].shape);
    glBindVertexArray(vao_[shape]);
    // The run's start goes into the attribute offsets, since GL 3.3 and ES 3.0 have no base
    // instance argument. A run starting at item 3 begins at byte 384. The pointers refer to the
    // instance buffer bound above; binding a vertex array does not change that binding.
    const size_t base = first * sizeof(Instance);
    const auto stride = static_cast<GLsizei>(sizeof(Instance));
    for (GLuint c = 0; c < 4; ++c)
      glVertexAttribPointer(2 + c, 4, GL_FLOAT, GL_FALSE, stride,
                            reinterpret_cast<const void*>(base + offsetof(Instance, model) + c * 16));
    for (GLuint c = 0; c < 3; ++c)
      glVertexAttribPointer(6 + c, 4, GL_FLOAT, GL_FALSE, stride,
                            reinterpret_cast<const void*>(base + offsetof(Instance, normal) + c * 16));
    glVertexAttribPointer(9, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(base + offsetof(Instance, color)));
    glDrawArraysInstanced(GL_TRIANGLES, 0, vertexCount_[shape], static_cast<GLsizei>(end - first));
    ++drawCalls_;
    first = end;
  }
}

}  // namespace engine
