// The one builder of the small scenes tests make by hand (a few components instead of the
// whole game): the game's services exactly as the game scene adds them
// (scenes::AddEngineServices), on a store the test chooses, and one installer that binds what
// the test hands it. A service the game's components come to need is added to the game's
// list and every hand-built scene has it; no test keeps a list of its own.
//
//   engine::Scene scene;
//   auto& bind = testing_support::AddTestServices(scene);
//   bind.Bind(std::make_shared<const Config>(values));
//   ... create the components, bind.Bind(*component) where others resolve it ...
//   engine::StartScene(scene);
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Scene.h"
#include "engine/di/InjectionContainer.h"
#include "engine/platform/PreferenceStore.h"
#include "engine/platform/PreferenceStoreService.h"
#include "scenes/GameScene.h"

#include <functional>
#include <memory>
#include <vector>

namespace testing_support {

// Binds, at the scene's start, what the test handed it: configuration records and components.
class TestBindings : public engine::Component, public engine::IInstaller {
 public:
  template <class T>
  TestBindings& Bind(std::shared_ptr<const T> record) {
    binds_.push_back([record = std::move(record)](engine::InjectionContainer& c) { c.Bind(record); });
    return *this;
  }
  template <class T>
  TestBindings& Bind(T& instance) {
    binds_.push_back([&instance](engine::InjectionContainer& c) { c.Bind(instance); });
    return *this;
  }
  void InstallBindings(engine::InjectionContainer& c) override {
    for (const auto& bind : binds_) bind(c);
  }

 private:
  std::vector<std::function<void(engine::InjectionContainer&)>> binds_;
};

// Adds the store (`store`, which must outlive the scene; null: one in memory) and every other
// service of the game to `scene`, and an installer node whose bindings it returns.
inline TestBindings& AddTestServices(engine::Scene& scene, engine::PreferenceStore* store = nullptr) {
  if (store)
    scene.AddService<engine::PreferenceStoreService>(*store);
  else
    scene.AddService<engine::PreferenceStoreService>(engine::PreferenceStore::InMemory());
  scenes::AddEngineServices(scene);
  return scene.CreateNode("Installer").AddComponent<TestBindings>();
}

}  // namespace testing_support
