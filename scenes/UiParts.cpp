/*
 * Builds screen content in two steps that nest: one helper creates a positioned child with a rect,
 * and the other adds a tinted image to such a node.
 */
#include "scenes/UiParts.h"

#include "engine/core/SceneNode.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UIRect.h"

namespace scenes::ui {

engine::SceneNode& Child(engine::SceneNode& parent, std::string name, engine::Vec2 position, engine::Vec2 size,
                         engine::Vec2 pivot) {
  engine::SceneNode& node = parent.CreateChild(std::move(name));
  // Depth stays 0, so the child lies in its parent's plane.
  node.SetLocalPosition({position, 0.f});
  auto& rect = node.AddComponent<engine::UIRect>(size);
  rect.pivot = pivot;
  return node;
}

// Adds no rect itself; nodes made by Child already carry one.
engine::UIImage& Image(engine::SceneNode& node, const engine::SpriteAsset* sprite, engine::Color color) {
  auto& image = node.AddComponent<engine::UIImage>();
  image.SetSprite(sprite);
  image.color = color;
  return image;
}

}  // namespace scenes::ui
