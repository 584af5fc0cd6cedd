// Draws UI layers: screen canvases in screen pixels (by sortOrder, each subtree a node before
// its children) and world canvases in the 3D world (hit-point bars). Images become
// procedural sprite quads, labels become text textures; pressed buttons sink a little and
// disabled ones dim their labels.
#pragma once

#include "engine/core/Math.h"
#include "engine/render/MeshPass.h"

#include <vector>

namespace engine {

class Canvas;
class QuadBatch;
class Scene;
class SceneNode;
class TextCache;

class UiPass {
 public:
  UiPass(QuadBatch& batch, TextCache& text) : batch_(batch), text_(text) {}

  // Every active screen canvas of `scene`, over what is drawn already.
  void DrawScreen(Scene& scene, Vec2 screenPixels);
  // World canvases, depth tested against the meshes; those drawn on top are left out.
  // With `state`, nothing is drawn: what would be is appended to it as bytes instead.
  void DrawWorld(const std::vector<const Canvas*>& canvases, const WorldView& view,
                 std::vector<unsigned char>* state = nullptr);
  // The world canvases drawn on top, over everything of the world drawn before, far first.
  void DrawWorldOnTop(const std::vector<const Canvas*>& canvases, const WorldView& view,
                      std::vector<unsigned char>* state = nullptr);

  int QuadCount() const { return quads_; }

 private:
  struct Context {
    bool world = false;
    const WorldView* view = nullptr;
    double time = 0.0;  // unscaled seconds, for the caret's blink
  };
  void DrawTree(const SceneNode& node, const SceneNode& canvasNode, const Mat4& extra, Color tint, const Context& ctx);
  // Draws the label of `node` in `rect` (local units); returns the right edge of the text.
  float DrawText(const SceneNode& node, const Mat4& m, Vec2 rectMin, Vec2 rectMax, Color tint, const Context& ctx);
  void Quad(const Mat4& m, Vec2 localMin, Vec2 localMax, int kind, Color color, float fill, float radius,
            const Context& ctx);
  // A large screen rect or panel: its inside in flat colour, its edges with the shape's
  // program. False when it is not worth it (small, cut by its fill, in the world).
  bool SplitQuad(const Mat4& m, Vec2 lo, Vec2 hi, int kind, Color color, float fill, float radius, const Context& ctx);
  // Screen pixels per local unit of `m` at its origin.
  float PixelsPerUnit(const Mat4& m, const Context& ctx) const;

  QuadBatch& batch_;
  TextCache& text_;
  int quads_ = 0;
  std::vector<std::pair<float, const Canvas*>> onTop_;
};

}  // namespace engine
