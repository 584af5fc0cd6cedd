/*
 * Makes node subtrees from a stored name and builder, and keeps one built copy for reading values.
 * Copies of a template point at the same State, so they share that prototype too.
 */
#include "engine/di/ObjectTemplate.h"

#include "engine/core/Scene.h"

#include <stdexcept>

namespace engine {

struct ObjectTemplate::State {
  std::string name;
  Builder build;
  Scene* prototypeScene = nullptr;
  Handle<SceneNode> prototype;
};

ObjectTemplate::ObjectTemplate(std::string name, Builder build) : state_(std::make_shared<State>()) {
  state_->name = std::move(name);
  state_->build = std::move(build);
}

const std::string& ObjectTemplate::Name() const {
  static const std::string empty = "<empty template>";
  return state_ ? state_->name : empty;
}

SceneNode& ObjectTemplate::Build(Scene& scene, SceneNode* parent) const {
  if (!state_ || !state_->build) throw std::logic_error("Build of an empty object template");
  // The root is already named and parented when the builder starts to fill it.
  SceneNode& root = scene.CreateNode(state_->name, parent);
  state_->build(root);
  return root;
}

SceneNode* ObjectTemplate::Prototype(Scene& scene) const {
  if (!state_) return nullptr;
  // Only the latest scene's prototype is remembered: asking for scene A, then B, then A again
  // builds three times.
  if (state_->prototypeScene == &scene) {
    if (SceneNode* p = state_->prototype.Get()) return p;
  }
  Scene::BuildScope scope(scene);
  SceneNode& root = Build(scene, &scene.PrototypeRoot());
  state_->prototypeScene = &scene;
  state_->prototype = Handle<SceneNode>(root);
  return &root;
}

}  // namespace engine
