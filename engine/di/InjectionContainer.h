// The scene's dependency-injection container. Objects are registered as the single
// instance of their exact type; each component resolves what it needs in its Inject step.
// Templates are instantiated through it, so that every component of the new subtree is
// injected before any of their creation steps run.
#pragma once

#include "engine/core/Scene.h"
#include "engine/core/SceneService.h"
#include "engine/di/ObjectTemplate.h"
#include "engine/di/TypeName.h"

#include <stdexcept>
#include <string>
#include <typeindex>
#include <unordered_map>

namespace engine {

class InjectionError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class InjectionContainer : public SceneService {
 public:
  explicit InjectionContainer(Scene& scene) : scene_(scene) {}

  Scene& GetScene() const { return scene_; }

  // Registers `instance` as the one object served for exactly T (no base types).
  template <class T>
  void Bind(T& instance) {
    const std::type_index key(typeid(T));
    if (bindings_.count(key)) throw InjectionError("InjectionContainer: " + TypeName<T>() + " is registered twice");
    bindings_.emplace(key, static_cast<void*>(&instance));
  }

  template <class T>
  bool IsBound() const {
    if constexpr (std::is_same_v<T, InjectionContainer>) return true;
    return bindings_.count(std::type_index(typeid(T))) > 0;
  }

  // The registered T; the container itself without registration. Throws InjectionError
  // naming the type when nothing was registered for it.
  template <class T>
  T& Resolve() const {
    if constexpr (std::is_same_v<T, InjectionContainer>) {
      return const_cast<InjectionContainer&>(*this);
    } else {
      auto it = bindings_.find(std::type_index(typeid(T)));
      if (it == bindings_.end())
        throw InjectionError("InjectionContainer: no object registered for type " + TypeName<T>());
      return *static_cast<T*>(it->second);
    }
  }

  // Runs the Inject step of every component of `root`'s subtree, inactive nodes included.
  void InjectTree(SceneNode& root);

  // Builds `objectTemplate` under `parent`, injects the new subtree, then runs the creation
  // steps of its active part; returns the new root.
  SceneNode& InstantiateNode(const ObjectTemplate& objectTemplate, SceneNode* parent);
  SceneNode& InstantiateNode(const ObjectTemplate& objectTemplate, Vec3 position, Quat rotation, SceneNode* parent);

  // As above, returning the new root's component of type T (InjectionError when it has none).
  template <class T>
  T& Instantiate(const ObjectTemplate& objectTemplate, SceneNode* parent) {
    return RootComponent<T>(objectTemplate, InstantiateNode(objectTemplate, parent));
  }
  template <class T>
  T& Instantiate(const ObjectTemplate& objectTemplate, Vec3 position, Quat rotation, SceneNode* parent) {
    return RootComponent<T>(objectTemplate, InstantiateNode(objectTemplate, position, rotation, parent));
  }

 private:
  template <class T>
  T& RootComponent(const ObjectTemplate& objectTemplate, SceneNode& node) {
    T* t = node.GetComponent<T>();
    if (!t) {
      scene_.Destroy(node);
      throw InjectionError("InjectionContainer: template '" + objectTemplate.Name() + "' has no component " +
                           TypeName<T>() + " on its root");
    }
    return *t;
  }

  SceneNode& Instantiate(const ObjectTemplate& objectTemplate, SceneNode* parent, const Vec3* position,
                         const Quat* rotation);

  Scene& scene_;
  std::unordered_map<std::type_index, void*> bindings_;
};

// A component that registers the scene's long-lived objects (the composition root).
class IInstaller {
 public:
  virtual ~IInstaller() = default;
  virtual void InstallBindings(InjectionContainer& container) = 0;
};

// Start-up of a built scene: (1) every installer registers its objects, (2) every component
// of the scene is injected, (3) the creation steps run. The start steps follow in the first
// frame. Throws InjectionError when a component asks for a type nobody registered.
void StartScene(Scene& scene);

}  // namespace engine
