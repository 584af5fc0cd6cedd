// Small helpers for authoring scene content out of the renderer's flat-shaded unit shapes:
// one call makes a named child node with its transform and a coloured mesh.
#pragma once

#include "engine/core/Math.h"
#include "engine/view/MeshRenderer.h"

#include <cstdint>
#include <string>

namespace engine {
class SceneNode;
}

namespace scenes::shapes {

struct Look {
  uint32_t rgb = 0xffffff;
  bool unlit = false;
};

// A child of `parent` at local `position`, local `euler` (degrees), scaled to `size`, carrying
// a MeshRenderer of `shape` in `look`.
engine::SceneNode& Mesh(engine::SceneNode& parent, std::string name, engine::MeshShape shape, Look look,
                        engine::Vec3 position, engine::Vec3 size, engine::Vec3 euler = engine::Vec3(0.f));

// An empty child at a local position.
engine::SceneNode& Point(engine::SceneNode& parent, std::string name, engine::Vec3 position);

}  // namespace scenes::shapes
