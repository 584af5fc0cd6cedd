#include "engine/core/Scene.h"
#include "engine/di/InjectionContainer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace engine;

namespace {

struct Registry {
  std::vector<std::string> steps;
};

// Records whether its injected registry was there when its creation step ran.
struct Probe : Component {
  explicit Probe(std::string n) : name(std::move(n)) {}
  std::string name;
  Registry* registry = nullptr;
  void Inject(InjectionContainer& c) override { registry = &c.Resolve<Registry>(); }
  void OnCreate() override { registry->steps.push_back(name + ":create"); }
  void OnStart() override { registry->steps.push_back(name + ":start"); }
};

struct Installer : Component, IInstaller {
  Registry* registry = nullptr;
  void InstallBindings(InjectionContainer& c) override { c.Bind(*registry); }
};

ObjectTemplate TwoProbes() {
  return ObjectTemplate("pair", [](SceneNode& root) {
    root.AddComponent<Probe>("root");
    root.CreateChild("child").AddComponent<Probe>("child");
  });
}

}  // namespace

TEST(InstantiateTest, WholeSubtreeIsInjectedBeforeAnyCreationStep) {
  Scene scene;
  Registry registry;
  scene.CreateNode("installer").AddComponent<Installer>().registry = &registry;
  StartScene(scene);
  auto& container = scene.Service<InjectionContainer>();
  auto& parent = scene.CreateNode("parent");
  parent.SetPosition({5, 0, 0});
  Probe& p = container.Instantiate<Probe>(TwoProbes(), Vec3(1, 2, 3), EulerToQuat({0, 90, 0}), &parent);
  EXPECT_EQ(registry.steps, (std::vector<std::string>{"root:create", "child:create"}));
  EXPECT_EQ(p.Node().Parent(), &parent);
  EXPECT_NEAR(p.Node().Position().x, 1.f, 1e-5f) << "the position given is a world position";
  EXPECT_NEAR(p.Node().LocalPosition().x, -4.f, 1e-5f);
  scene.Frame(1.f / 60);
  EXPECT_EQ(registry.steps.back(), "child:start");
}

TEST(InstantiateTest, MissingRootComponentAndEmptyTemplateAreNamedErrors) {
  Scene scene;
  Registry registry;
  scene.CreateNode("installer").AddComponent<Installer>().registry = &registry;
  StartScene(scene);
  auto& container = scene.Service<InjectionContainer>();
  const ObjectTemplate plain("plain", [](SceneNode&) {});
  try {
    container.Instantiate<Probe>(plain, nullptr);
    FAIL();
  } catch (const InjectionError& e) {
    const std::string what = e.what();
    EXPECT_NE(what.find("plain"), std::string::npos) << what;
    EXPECT_NE(what.find("Probe"), std::string::npos) << what;
  }
  EXPECT_THROW(container.Instantiate<Probe>(ObjectTemplate(), nullptr), InjectionError);
}

TEST(InstantiateTest, PeekReadsAuthoredValuesWithoutLifecycle) {
  Scene scene;
  Registry registry;
  scene.CreateNode("installer").AddComponent<Installer>().registry = &registry;
  StartScene(scene);
  const ObjectTemplate tpl = TwoProbes();
  const Probe* peeked = tpl.Peek<Probe>(scene);
  ASSERT_NE(peeked, nullptr);
  EXPECT_EQ(peeked->name, "root");
  EXPECT_EQ(tpl.Peek<Probe>(scene), peeked) << "the prototype is built once";
  scene.Frame(1.f / 60);
  EXPECT_TRUE(registry.steps.empty()) << "prototypes never run a lifecycle step";
  EXPECT_EQ(scene.FindComponent<Probe>(), nullptr) << "prototypes are not part of the scene";
}

TEST(InstantiateTest, DuplicateRegistrationIsAnError) {
  Scene scene;
  Registry a;
  auto& c = scene.Service<InjectionContainer>();
  c.Bind(a);
  EXPECT_THROW(c.Bind(a), InjectionError);
  EXPECT_EQ(&c.Resolve<InjectionContainer>(), &c);
}
