#include "engine/di/InjectionContainer.h"

#include "engine/core/Log.h"

namespace engine {

void InjectionContainer::InjectTree(SceneNode& root) {
  std::vector<Handle<Component>> list;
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
  auto& container = scene.Service<InjectionContainer>();
  for (IInstaller* installer : scene.FindComponents<IInstaller>()) installer->InstallBindings(container);
  container.InjectTree(scene.Root());
  scene.RunCreationSteps();
}

}  // namespace engine
