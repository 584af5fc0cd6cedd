/*
 * Checks how the injection container builds objects from templates and hands out what was bound to
 * it. Probes resolve a Registry in Inject and write to its log from their creation and start
 * steps, so the log shows which steps ran and in what order. Some tests get their container from a
 * started scene with an installer; others add one by hand and bind to it directly. The later tests
 * are about lifetime: destroyed objects, shared records and two containers side by side.
 */
#include "engine/core/Scene.h"
#include "engine/di/InjectionContainer.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace engine;

namespace {

// A long-lived scene object that the probes write into.
struct Registry : Component {
  // Entries read "name:create" or "name:start", in the order the steps ran.
  std::vector<std::string> steps;
};

// Records whether its injected registry was there when its creation step ran.
struct Probe : Component {
  explicit Probe(std::string n) : name(std::move(n)) {}
  std::string name;
  Handle<Registry> registry;
  void Inject(InjectionContainer& c) override { registry = c.Resolve<Registry>(); }
  // Uses the handle unchecked, so it relies on Inject having run before the creation step.
  void OnCreate() override { registry->steps.push_back(name + ":create"); }
  void OnStart() override { registry->steps.push_back(name + ":start"); }
};

// The handle must be set before the scene starts, since InstallBindings dereferences it.
struct Installer : Component, IInstaller {
  Handle<Registry> registry;
  void InstallBindings(InjectionContainer& c) override { c.Bind(*registry); }
};

// A scene whose installer registers the one Registry.
struct RegistryScene {
  Scene scene;
  // Initialised from `scene`, which must therefore stay declared above it. It is a plain
  // reference: once the registry's node has been destroyed it must not be used.
  Registry& registry = scene.CreateNode("registry").AddComponent<Registry>();
  RegistryScene() {
    scene.CreateNode("installer").AddComponent<Installer>().registry = registry;
    StartScene(scene);
  }
  InjectionContainer& Container() { return scene.Service<InjectionContainer>(); }
};

// The root has a Probe of its own, which is the one Instantiate<Probe> returns.
ObjectTemplate TwoProbes() {
  return ObjectTemplate("pair", [](SceneNode& root) {
    root.AddComponent<Probe>("root");
    root.CreateChild("child").AddComponent<Probe>("child");
  });
}

}  // namespace

TEST(InstantiateTest, WholeSubtreeIsInjectedBeforeAnyCreationStep) {
  RegistryScene s;
  Scene& scene = s.scene;
  Registry& registry = s.registry;
  auto& container = s.Container();
  auto& parent = scene.CreateNode("parent");
  parent.SetPosition({5, 0, 0});
  Probe& p = container.Instantiate<Probe>(TwoProbes(), Vec3(1, 2, 3), EulerToQuat({0, 90, 0}), &parent);
  // Both creation steps have run by the time Instantiate returns, the root's before the child's;
  // the start steps wait for the next frame.
  EXPECT_EQ(registry.steps, (std::vector<std::string>{"root:create", "child:create"}));
  EXPECT_EQ(p.Node().Parent(), &parent);
  EXPECT_NEAR(p.Node().Position().x, 1.f, 1e-5f) << "the position given is a world position";
  // The parent stands at x = 5 without rotation or scale, so world x = 1 is local 1 - 5 = -4.
  EXPECT_NEAR(p.Node().LocalPosition().x, -4.f, 1e-5f);
  scene.Frame(1.f / 60);
  EXPECT_EQ(registry.steps.back(), "child:start");
}

TEST(InstantiateTest, MissingRootComponentAndEmptyTemplateAreNamedErrors) {
  RegistryScene s;
  auto& container = s.Container();
  const ObjectTemplate plain("plain", [](SceneNode&) {});
  try {
    // The template builds a node without a Probe, so there is nothing to return; the error must
    // name both the template and the missing type.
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
  RegistryScene s;
  Scene& scene = s.scene;
  Registry& registry = s.registry;
  const ObjectTemplate tpl = TwoProbes();
  const Probe* peeked = tpl.Peek<Probe>(scene);
  ASSERT_NE(peeked, nullptr);
  // The name is set by the constructor, so it can be read without injection or a creation step.
  EXPECT_EQ(peeked->name, "root");
  EXPECT_EQ(tpl.Peek<Probe>(scene), peeked) << "the prototype is built once";
  // A frame is run so that a prototype wrongly taking part in the scene would have its chance to
  // log a step.
  scene.Frame(1.f / 60);
  EXPECT_TRUE(registry.steps.empty()) << "prototypes never run a lifecycle step";
  EXPECT_EQ(scene.FindComponent<Probe>(), nullptr) << "prototypes are not part of the scene";
}

TEST(InstantiateTest, DuplicateRegistrationIsAnError) {
  Scene scene;
  Registry& a = scene.CreateNode("a").AddComponent<Registry>();
  auto& c = scene.AddService<InjectionContainer>();
  c.Bind(a);
  EXPECT_THROW(c.Bind(a), InjectionError);
  // The container resolves itself although this test never bound it.
  EXPECT_EQ(&c.Resolve<InjectionContainer>(), &c);
}

// A bound object that goes away must never be handed out again: a consumer instantiated after
// its destruction gets a named error instead of the freed address (under AddressSanitizer the
// old raw pointer was a use after free), and consumers injected before hold a handle that
// reports it gone.
TEST(InstantiateTest, ADestroyedBindingIsRefusedNamingItsTypeAndEarlierConsumersSeeItGone) {
  // Tries the refusal right after Destroy, before a frame has run, and again once a frame has
  // passed. The earlier consumer's handle is checked only in the second case.
  for (const bool sameFrame : {true, false}) {
    SCOPED_TRACE(sameFrame ? "destroyed in this frame" : "destroyed in an earlier frame");
    RegistryScene s;
    Probe& early = s.Container().Instantiate<Probe>(TwoProbes(), nullptr);
    s.scene.Destroy(s.registry.Node());
    if (!sameFrame) s.scene.Frame(1.f / 60);
    try {
      s.Container().Instantiate<Probe>(TwoProbes(), nullptr);
      FAIL() << "a consumer was injected with a destroyed object";
    } catch (const InjectionError& e) {
      const std::string what = e.what();
      EXPECT_NE(what.find("Registry"), std::string::npos) << what;
      EXPECT_NE(what.find("destroyed"), std::string::npos) << what;
    }
    if (!sameFrame) {
      EXPECT_TRUE(early.registry.IsDestroyed());
      EXPECT_THROW(early.registry->steps.clear(), DestroyedObjectError);
    }
  }
}

struct Tuning {
  float speed = 0.f;
};

struct TuningReader : Component {
  // A raw pointer, good only while someone keeps the record alive; here that is the container.
  const Tuning* tuning = nullptr;
  void Inject(InjectionContainer& c) override { tuning = &c.Resolve<Tuning>(); }
};

TEST(InstantiateTest, ARecordIsSharedWithTheContainerAndOutlivesItsMaker) {
  Scene scene;
  auto& c = scene.AddService<InjectionContainer>();
  {
    auto tuning = std::make_shared<Tuning>();
    tuning->speed = 3.5f;
    c.Bind(tuning);
  }
  // The maker's shared pointer is gone by now, so the reader can only get the record through the
  // container's own share.
  auto& reader = scene.CreateNode("reader").AddComponent<TuningReader>();
  StartScene(scene);
  ASSERT_NE(reader.tuning, nullptr);
  EXPECT_EQ(reader.tuning->speed, 3.5f);
  // An empty pointer is refused when it is bound, not later when someone resolves it.
  EXPECT_THROW(c.Bind(std::shared_ptr<const Tuning>()), InjectionError);
  try {
    (void)c.Resolve<Registry>();
    FAIL();
  } catch (const InjectionError& e) {
    EXPECT_NE(std::string(e.what()).find("Registry"), std::string::npos) << e.what();
  }
}

// What a container found is kept per container: two scenes (tests, the storage example) live
// at once, and a type asked for before it was bound is found once it is.
TEST(InstantiateTest, EachContainerResolvesItsOwnBindingsAndOnesBoundAfterAFailedAsk) {
  Scene first, second;
  auto& a = first.AddService<InjectionContainer>();
  auto& b = second.AddService<InjectionContainer>();
  Registry& firstRegistry = first.CreateNode("registry").AddComponent<Registry>();
  // Asked before the binding exists, so that a remembered miss would show up in the loop below.
  EXPECT_EQ(a.TryResolve<Registry>(), nullptr);
  a.Bind(firstRegistry);
  // The second round repeats the same questions, so an answer kept from the first must still be
  // right for its own container.
  for (int round = 0; round < 2; ++round) {
    EXPECT_EQ(a.TryResolve<Registry>(), &firstRegistry) << round;
    EXPECT_EQ(b.TryResolve<Registry>(), nullptr) << "the other container's binding answered, round " << round;
  }
  Registry& secondRegistry = second.CreateNode("registry").AddComponent<Registry>();
  b.Bind(secondRegistry);
  EXPECT_EQ(&b.Resolve<Registry>(), &secondRegistry);
  EXPECT_EQ(&a.Resolve<Registry>(), &firstRegistry);
  // No frame runs between this and the next lookup, so the binding must stop answering as soon as
  // Destroy is called.
  first.Destroy(firstRegistry.Node());
  EXPECT_EQ(a.TryResolve<Registry>(), nullptr) << "a kept binding still answers for a destroyed object";
  EXPECT_EQ(b.TryResolve<Registry>(), &secondRegistry);
}
