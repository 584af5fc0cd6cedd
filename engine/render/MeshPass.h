// Draws the active MeshRenderers of a scene: the six unit shapes live in GPU buffers once,
// and each frame the instances (model matrix, normal matrix, colour) are uploaded and drawn
// with one instanced call per run of equal shapes. Meshes out of view or past the fog are
// left out.
#pragma once

#include "engine/core/Math.h"
#include "engine/render/GlProgram.h"
#include "engine/render/RenderSettings.h"

#include "engine/render/Gl.h"

#include <array>
#include <string>
#include <vector>

namespace engine {

class MeshRenderer;

struct WorldView {
  Mat4 view{1.f};
  Mat4 projection{1.f};
  Mat4 viewProj{1.f};
  Vec3 cameraPos{0.f};
  Vec3 cameraRight{1.f, 0.f, 0.f};
  Vec3 cameraUp{0.f, 1.f, 0.f};
  Vec3 cameraForward{0.f, 0.f, 1.f};
  Vec3 fogColor{1.f};
  Vec2 fogRange{30.f, 85.f};
  float fieldOfView = 60.f;
  Vec2 screen{1.f};
  // Set for a view without perspective (a piece lifted over the screen): screen pixels per
  // world unit everywhere.
  float orthoPixelsPerUnit = 0.f;
};

class MeshPass {
 public:
  MeshPass() = default;
  ~MeshPass();
  MeshPass(const MeshPass&) = delete;
  MeshPass& operator=(const MeshPass&) = delete;

  bool Init(std::string& error);
  // Sorts `meshes` and draws the opaque ones (depth written, near first within a shape).
  void Draw(const std::vector<const MeshRenderer*>& meshes, const WorldView& view, const RenderSettings& settings);
  // The first half of Draw: what it would draw, culled and sorted, without drawing it.
  void Prepare(const std::vector<const MeshRenderer*>& meshes, const WorldView& view);
  // Appends what the last Prepare (or Draw) would draw, as bytes: equal bytes, equal picture.
  void AppendPrepared(std::vector<unsigned char>& to) const;
  // The translucent ones of the last Draw, far first, over what is drawn since (the sky).
  void DrawTranslucent(const WorldView& view, const RenderSettings& settings);
  // Draws one instance in each state the passes use (opaque, translucent), so that the
  // driver builds what it needs for them now and not in the middle of play.
  void WarmUp();
  int DrawCalls() const { return drawCalls_; }
  int Instances() const { return instances_; }
  // Meshes left out because they lie outside the view or beyond the fog.
  int Culled() const { return culled_; }

 private:
  struct Instance {
    float model[16];
    float normal[12];  // three columns; the first w is 1 for unlit, the second the highlight
    float color[4];
  };
  struct Item {
    int shape;
    float depth;
    Instance data;
  };
  void DrawRuns(const std::vector<Item>& items);
  void SetUniforms(const WorldView& view, const RenderSettings& settings);

  static constexpr int kShapes = 6;
  GlProgram program_;
  std::array<GLuint, kShapes> vao_{};
  std::array<GLuint, kShapes> vbo_{};
  std::array<GLsizei, kShapes> vertexCount_{};
  GLuint instanceVbo_ = 0;
  size_t instanceCapacity_ = 0;
  std::vector<Item> opaque_;
  std::vector<Item> translucent_;
  std::vector<Instance> upload_;
  int drawCalls_ = 0;
  int instances_ = 0;
  int culled_ = 0;
};

}  // namespace engine
