// An authored object that the container instantiates: a named builder that makes a fresh
// node subtree each time. A template can also be inspected without instantiating it
// (Peek), through a prototype built once per scene that never runs a lifecycle step.
#pragma once

#include "engine/core/SceneNode.h"

#include <functional>
#include <memory>
#include <string>

namespace engine {

class Scene;

class ObjectTemplate {
 public:
  using Builder = std::function<void(SceneNode& root)>;

  ObjectTemplate() = default;
  ObjectTemplate(std::string name, Builder build);

  const std::string& Name() const;
  explicit operator bool() const { return static_cast<bool>(state_); }
  friend bool operator==(const ObjectTemplate& a, const ObjectTemplate& b) { return a.state_ == b.state_; }

  // Builds a fresh copy under `parent` (null: top of the scene). Lifecycle steps are the
  // caller's business: the container builds inside a Scene::BuildScope.
  SceneNode& Build(Scene& scene, SceneNode* parent) const;

  // The prototype's root component of type T, or null; for reading authored values
  // (an enemy template's order, a detail template's highest level).
  template <class T>
  const T* Peek(Scene& scene) const {
    SceneNode* root = Prototype(scene);
    return root ? root->GetComponent<T>() : nullptr;
  }

 private:
  struct State;
  SceneNode* Prototype(Scene& scene) const;
  std::shared_ptr<State> state_;
};

}  // namespace engine
