/*
 * Builds child nodes for scene content, either with a full transform and a coloured mesh or with a
 * position alone.
 */
#include "scenes/Shapes.h"

#include "engine/core/SceneNode.h"

#include <utility>

namespace scenes::shapes {

engine::SceneNode& Mesh(engine::SceneNode& parent, std::string name, engine::MeshShape shape, Look look,
                        engine::Vec3 position, engine::Vec3 size, engine::Vec3 euler) {
  engine::SceneNode& node = parent.CreateChild(std::move(name));
  node.SetLocalPosition(position);
  node.SetLocalEulerAngles(euler);
  // The scale also stretches nodes added below this one, so parts that share a parent are better
  // hung from a Point.
  node.SetLocalScale(size);
  auto& mesh = node.AddComponent<engine::MeshRenderer>(shape, engine::Color::Rgb(look.rgb));
  mesh.unlit = look.unlit;
  return node;
}

engine::SceneNode& Point(engine::SceneNode& parent, std::string name, engine::Vec3 position) {
  engine::SceneNode& node = parent.CreateChild(std::move(name));
  node.SetLocalPosition(position);
  return node;
}

}  // namespace scenes::shapes
