// Small helpers for authoring screen content: one call makes a named child with its UI rect,
// or puts a tinted sprite on a node, as the top bar, the bonus choice, the celebrations and
// the welcome-back panel build them.
#pragma once

#include "engine/core/Math.h"

#include <string>

namespace engine {
class SceneNode;
class UIImage;
struct SpriteAsset;
}  // namespace engine

namespace scenes::ui {

// A child of `parent` at local `position` (reference pixels from the parent's position),
// `size` across, placed by its `pivot`.
engine::SceneNode& Child(engine::SceneNode& parent, std::string name, engine::Vec2 position, engine::Vec2 size,
                         engine::Vec2 pivot = engine::Vec2(0.5f));

// `sprite` drawn over `node`'s rect, tinted `color`.
engine::UIImage& Image(engine::SceneNode& node, const engine::SpriteAsset* sprite, engine::Color color);

}  // namespace scenes::ui
