// The scene's dependency-injection container. Objects are registered as the single
// instance of their exact type; each component resolves what it needs in its Inject step.
// Templates are instantiated through it, so that every component of the new subtree is
// injected before any of their creation steps run.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneService.h"
#include "engine/di/ObjectTemplate.h"
#include "engine/core/TypeName.h"

#include <memory>
#include <stdexcept>
#include <type_traits>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace engine {

class InjectionError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class InjectionContainer : public SceneService {
 public:
  explicit InjectionContainer(Scene& scene) : scene_(scene) {}
  FrameStages Stages() const override { return kNoStage; }

  Scene& GetScene() const { return scene_; }

  // Registers the scene object `instance` as the one object served for exactly T (no base
  // types). The container keeps a handle: once the object is destroyed (or on its way out),
  // resolving T throws instead of handing out its address.
  template <class T>
  void Bind(T& instance) {
    static_assert(std::is_base_of_v<Object, T>, "a record that is not a scene object is bound as a shared_ptr");
    const Component* component = nullptr;
    if constexpr (std::is_base_of_v<Component, T>) component = &instance;
    Add(typeid(T), Binding{&instance, &instance, component, instance.Life(), nullptr});
  }
  // Registers a read-only record that is not a scene object (a configuration record). The
  // container shares its ownership, so the record lives at least as long as the scene's
  // components: they may keep `const T*` to it.
  template <class T>
  void Bind(std::shared_ptr<const T> record) {
    static_assert(!std::is_base_of_v<Object, T>, "scene objects belong to their scene: bind them by reference");
    if (!record) throw InjectionError("InjectionContainer: empty record bound for type " + TypeName<T>());
    void* address = const_cast<T*>(record.get());
    Add(typeid(T), Binding{address, nullptr, nullptr, nullptr, std::move(record)});
  }
  template <class T>
  void Bind(std::shared_ptr<T> record) {
    Bind(std::shared_ptr<const T>(std::move(record)));
  }

  template <class T>
  bool IsBound() const {
    if constexpr (std::is_same_v<T, InjectionContainer>) return true;
    return bindings_.count(std::type_index(typeid(T))) > 0;
  }

  // The registered T (a record comes back const); the container itself without registration.
  // Throws InjectionError naming the type when nothing was registered for it, or when the
  // registered scene object has been destroyed.
  template <class T>
  decltype(auto) Resolve() const {
    if constexpr (std::is_same_v<T, InjectionContainer>) {
      return const_cast<InjectionContainer&>(*this);
    } else if constexpr (std::is_base_of_v<Object, T>) {
      return *static_cast<T*>(Find(typeid(T), SlotOf<T>()));
    } else {
      return static_cast<const T&>(*static_cast<T*>(Find(typeid(T), SlotOf<T>())));
    }
  }

  // The registered T, or null when nothing is registered for it or the registered object has
  // been destroyed (for tools that look at a scene without being part of it).
  template <class T>
  auto* TryResolve() const {
    using Result = std::conditional_t<std::is_base_of_v<Object, T>, T, const T>;
    return static_cast<Result*>(FindAlive(typeid(T), SlotOf<T>()));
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

  struct Binding {
    void* address = nullptr;
    const Object* object = nullptr;        // scene objects: asked whether it is on its way out
    const Component* component = nullptr;  // components: so is their node, or one above it
    std::shared_ptr<const LifeToken> life;  // scene objects: whether it still exists
    std::shared_ptr<const void> owner;      // records: shared with whoever made them
  };
  void Add(const std::type_info& type, Binding binding);
  // The address bound for `type`, checked to be alive (type names are worked out only for
  // the error: templates resolve on every instantiation).
  void* Find(const std::type_info& type, size_t slot) const;
  // The same, null instead of an error.
  void* FindAlive(const std::type_info& type, size_t slot) const;

  const Binding* Lookup(const std::type_info& type, size_t slot) const;
  // A number of its own for every type asked for, the same in every container.
  static size_t NextSlot();
  template <class T>
  static size_t SlotOf() {
    static const size_t slot = NextSlot();
    return slot;
  }

  Scene& scene_;
  std::unordered_map<std::type_index, Binding> bindings_;
  // Bindings found before, by the slot of the type asked for: tools and rules resolve in
  // every frame, and a type_index hashes the type's whole name. Bindings are never removed
  // and the map's nodes never move, so an entry stays right.
  mutable std::vector<const Binding*> seen_;
};

// A component that registers the scene's long-lived objects (the composition root).
class IInstaller {
 public:
  virtual ~IInstaller() = default;
  virtual void InstallBindings(InjectionContainer& container) = 0;
};

// Start-up of a built scene: (0) the container is made, unless the builder made it already,
// (1) every installer registers its objects, (2) every component of the scene is injected,
// (3) the creation steps run; the start steps follow in the first frame. The other services
// are the builder's to add before this. Throws InjectionError when a component asks for a
// type nobody registered.
void StartScene(Scene& scene);

}  // namespace engine
