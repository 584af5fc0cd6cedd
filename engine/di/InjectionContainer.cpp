/*
 * Keeps one binding per exact type and checks at each lookup that a bound scene object is still
 * alive before giving out its address. Lookups go through a cache indexed by type slot, with the
 * hash map behind it. Start-up and template instantiation share one order: the nodes exist, their
 * components are injected, then creation steps run. Bindings must be in place before injection,
 * since resolving an unbound type throws.
 */
#include "engine/di/InjectionContainer.h"

#include "engine/core/Log.h"

#include <atomic>

namespace engine {
namespace {

// Destroyed during this frame (it goes at the frame's end), itself or through a node above it.
bool IsOnItsWayOut(const Object& object, const Component* component) {
  if (object.IsPendingDestroy()) return true;
  if (!component) return false;
  // A component is on its way out as soon as its node or one above it is, even while its own flag
  // is unset.
  for (const SceneNode* n = &component->Node(); n; n = n->Parent())
    if (n->IsPendingDestroy()) return true;
  return false;
}

}  // namespace

void InjectionContainer::Add(const std::type_info& type, Binding binding) {
  if (!bindings_.emplace(std::type_index(type), std::move(binding)).second)
    throw InjectionError("InjectionContainer: " + DemangledName(type) + " is registered twice");
}

void* InjectionContainer::Find(const std::type_info& type, size_t slot) const {
  if (void* address = FindAlive(type, slot)) return address;
  if (!bindings_.count(std::type_index(type)))
    throw InjectionError("InjectionContainer: no object registered for type " + DemangledName(type));
  throw InjectionError("InjectionContainer: the " + DemangledName(type) + " registered for injection has been destroyed");
}

const InjectionContainer::Binding* InjectionContainer::Lookup(const std::type_info& type, size_t slot) const {
  // A hit never looks at the type, so slot must be the one SlotOf gives for that type.
  if (slot < seen_.size() && seen_[slot]) return seen_[slot];
  auto it = bindings_.find(std::type_index(type));
  if (it == bindings_.end()) return nullptr;  // not kept: it may be bound later
  // Slot numbers are shared by all containers, so the first one asked for here may be 7: the
  // vector then grows to 8 entries, the others null, meaning not found yet.
  if (seen_.size() <= slot) seen_.resize(slot + 1, nullptr);
  seen_[slot] = &it->second;
  return &it->second;
}

size_t InjectionContainer::NextSlot() {
  static std::atomic<size_t> next{0};
  return next++;
}

void* InjectionContainer::FindAlive(const std::type_info& type, size_t slot) const {
  const Binding* found = Lookup(type, slot);
  if (!found) return nullptr;
  const Binding& b = *found;
  // A destroyed object's memory is never read: the life token outlives it.
  if (b.life && (b.life->destroyed || IsOnItsWayOut(*b.object, b.component))) return nullptr;
  return b.address;
}

void InjectionContainer::InjectTree(SceneNode& root) {
  // Gathered before the first Inject runs, so a step that adds or destroys nodes cannot disturb
  // the walk; a handle emptied meanwhile is skipped.
  std::vector<Handle<Component>> list;
  list.reserve(40);  // a made part's or bullet's components at once, instead of growing through six sizes
  root.Walk([&](SceneNode& n) {
    for (const auto& c : n.Components()) list.emplace_back(c.get());
  });
  for (auto& h : list)
    if (Component* c = h.Get()) c->Inject(*this);
}

SceneNode& InjectionContainer::Instantiate(const ObjectTemplate& objectTemplate, SceneNode* parent,
                                           const Vec3* position, const Quat* rotation) {
  if (!objectTemplate) throw InjectionError("InjectionContainer: instantiate of an empty template");
  if (parent && parent->IsPendingDestroy()) Log::Error("InjectionContainer: instantiating '" + objectTemplate.Name() + "' under a node that is being destroyed");
  SceneNode* node = nullptr;
  {
    // The scope closes before ActivateSubtree, and a given pose is set before injection, so Inject
    // steps already see it.
    Scene::BuildScope scope(scene_);
    node = &objectTemplate.Build(scene_, parent);
    if (position) node->SetPosition(*position);
    if (rotation) node->SetRotation(*rotation);
    InjectTree(*node);
  }
  scene_.ActivateSubtree(*node);
  return *node;
}

SceneNode& InjectionContainer::InstantiateNode(const ObjectTemplate& objectTemplate, SceneNode* parent) {
  return Instantiate(objectTemplate, parent, nullptr, nullptr);
}

SceneNode& InjectionContainer::InstantiateNode(const ObjectTemplate& objectTemplate, Vec3 position, Quat rotation,
                                               SceneNode* parent) {
  return Instantiate(objectTemplate, parent, &position, &rotation);
}

void StartScene(Scene& scene) {
  // The container belongs to start-up; a scene that made its own (a test binding by hand)
  // keeps it.
  auto* existing = scene.FindService<InjectionContainer>();
  auto& container = existing ? *existing : scene.AddService<InjectionContainer>();
  // Every installer runs before the first injection, so a component can resolve what any of them
  // bound.
  for (IInstaller* installer : scene.FindComponents<IInstaller>()) installer->InstallBindings(container);
  container.InjectTree(scene.Root());
  scene.RunCreationSteps();
}

}  // namespace engine
