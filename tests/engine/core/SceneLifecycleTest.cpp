/*
 * Runs small scenes and compares the exact order of the lifecycle calls with a written list. Each
 * Tracer appends "name:step" to the vector behind gTrace, which the fixture points at its own
 * trace for the length of a test. A test builds its nodes, calls StartScene, then moves time on
 * with Scene::Frame, and clears the trace where only later steps matter. The last tests need no
 * trace: they cover GameEvent listeners that come, go or die around a raise, and the error for
 * injecting a type nobody registered.
 */
#include "engine/core/GameEvent.h"
#include "engine/core/Scene.h"
#include "engine/di/InjectionContainer.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

using namespace engine;

namespace {

// Null outside a LifecycleTest, and Log does not check it, so a Tracer may only run its steps
// inside that fixture.
std::vector<std::string>* gTrace = nullptr;

// Records each lifecycle call under its own name. The order given at construction is what the
// scene reads through ExecutionOrder, where lower numbers come first.
class Tracer : public Component {
 public:
  explicit Tracer(std::string name, int order = 0) : name_(std::move(name)), order_(order) {}
  void OnCreate() override { Log("create"); }
  void OnEnable() override { Log("enable"); }
  void OnStart() override { Log("start"); }
  void OnUpdate(float) override { Log("update"); }
  void OnDisable() override { Log("disable"); }
  void OnDestroy() override { Log("destroy"); }
  void OnApplicationQuit() override { Log("quit"); }
  int ExecutionOrder() const override { return order_; }

 private:
  void Log(const char* step) { gTrace->push_back(name_ + ":" + step); }
  std::string name_;
  int order_;
};

class LifecycleTest : public ::testing::Test {
 protected:
  void SetUp() override { gTrace = &trace; }
  // Runs after the test body has returned and its local Scene is gone, so steps logged while the
  // scene is torn down still find the vector.
  void TearDown() override { gTrace = nullptr; }
  std::vector<std::string> trace;
};

}  // namespace

// The second node has the lower order and so goes first. Create and enable run as a pair for each
// component, while every start comes before the first update.
TEST_F(LifecycleTest, CreationRunsByExecutionOrderThenStartBeforeFirstUpdate) {
  Scene scene;
  scene.CreateNode("a").AddComponent<Tracer>("a", 0);
  scene.CreateNode("b").AddComponent<Tracer>("b", -10);
  EXPECT_TRUE(trace.empty()) << "no lifecycle step while the scene is being built";
  StartScene(scene);
  EXPECT_EQ(trace, (std::vector<std::string>{"b:create", "b:enable", "a:create", "a:enable"}));
  trace.clear();
  scene.Frame(1.f / 60);
  EXPECT_EQ(trace, (std::vector<std::string>{"b:start", "a:start", "b:update", "a:update"}));
}

TEST_F(LifecycleTest, InactiveNodesAreCreatedWhenFirstActivatedAndStartOnlyWhileActive) {
  Scene scene;
  auto& node = scene.CreateNode("n");
  node.AddComponent<Tracer>("n");
  // Switched off before the scene starts, so the component is not even created until the node is
  // activated.
  node.SetActive(false);
  StartScene(scene);
  scene.Frame(0.016f);
  EXPECT_TRUE(trace.empty());
  node.SetActive(true);
  EXPECT_EQ(trace, (std::vector<std::string>{"n:create", "n:enable"}));
  // Off again before a frame has run: the start stays owed and comes in the first frame in which
  // the node is active.
  node.SetActive(false);
  scene.Frame(0.016f);
  EXPECT_EQ(trace.back(), "n:disable") << "never started while inactive";
  node.SetActive(true);
  scene.Frame(0.016f);
  EXPECT_EQ(trace, (std::vector<std::string>{"n:create", "n:enable", "n:disable", "n:enable", "n:start", "n:update"}));
}

// Disabled components leave the per-frame walk and join it again when enabled: in their own
// place (ExecutionOrder, then creation), once, however they were switched in between.
TEST_F(LifecycleTest, ReenabledComponentsUpdateInTheirPlaceAndOnce) {
  struct Case {
    const char* what;
    // The nodes are a, b, c, d and their parent, at indices 0 to 4. A change may run frames of its
    // own, so the trace is cleared only after it.
    std::function<void(Scene&, std::vector<SceneNode*>& nodes)> change;
    std::vector<std::string> updates;  // of the frame after the change
  };
  auto frame = [](Scene& s) { s.Frame(1.f / 60); };
  const std::vector<Case> cases{
      {"b switched off", [](Scene&, auto& n) { n[1]->SetActive(false); }, {"d:update", "a:update", "c:update"}},
      {"b off for a frame, then on", [&](Scene& s, auto& n) {
         n[1]->SetActive(false);
         frame(s);
         n[1]->SetActive(true);
       }, {"d:update", "a:update", "b:update", "c:update"}},
      {"b off and on before the frame", [](Scene&, auto& n) {
         n[1]->SetActive(false);
         n[1]->SetActive(true);
       }, {"d:update", "a:update", "b:update", "c:update"}},
      {"d, the earliest, off for two frames", [&](Scene& s, auto& n) {
         n[3]->SetActive(false);
         frame(s);
         frame(s);
         n[3]->SetActive(true);
       }, {"d:update", "a:update", "b:update", "c:update"}},
      {"a disabled as a component, then its parent off and on", [&](Scene& s, auto& n) {
         n[0]->Components().front()->SetEnabled(false);
         frame(s);
         // Enabled again with no frame before its parent goes off, so leaving and joining overlap.
         // The component must still update once, in its old place.
         n[0]->Components().front()->SetEnabled(true);
         n[4]->SetActive(false);
         frame(s);
         n[4]->SetActive(true);
       }, {"d:update", "a:update", "b:update", "c:update"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Scene scene;
    auto& parent = scene.CreateNode("parent");
    std::vector<SceneNode*> nodes;
    // The node d is made last but has the lowest order, so it updates first. The other three tie
    // at 0 and keep the order of their creation: d, a, b, c.
    for (const auto& [name, order] : std::vector<std::pair<std::string, int>>{{"a", 0}, {"b", 0}, {"c", 0}, {"d", -5}}) {
      nodes.push_back(&parent.CreateChild(name));
      nodes.back()->AddComponent<Tracer>(name, order);
    }
    nodes.push_back(&parent);
    StartScene(scene);
    // One full frame before the change, so that every component has started and is in the
    // per-frame walk.
    frame(scene);
    c.change(scene, nodes);
    trace.clear();
    frame(scene);
    // Enabling and disabling log steps of their own. Only the updates are compared here.
    std::erase_if(trace, [](const std::string& t) { return !t.ends_with(":update"); });
    EXPECT_EQ(trace, c.updates);
  }
}

// Switching a parent off and on reaches the children that are on themselves, never the ones
// switched off themselves (nor anything below them), which stay uncreated and inactive.
TEST_F(LifecycleTest, AParentSwitchedOffAndOnLeavesItsSwitchedOffChildrenAlone) {
  Scene scene;
  auto& parent = scene.CreateNode("parent");
  auto& on = parent.CreateChild("on");
  on.AddComponent<Tracer>("on");
  auto& off = parent.CreateChild("off");
  off.AddComponent<Tracer>("off");
  auto& below = off.CreateChild("below");
  below.AddComponent<Tracer>("below");
  // Done before the start, so neither this node nor the one below it has been created when the
  // parent is switched.
  off.SetActive(false);
  StartScene(scene);
  trace.clear();
  parent.SetActive(false);
  // No frame runs between the two switches: disable and enable are called at once, within
  // SetActive.
  parent.SetActive(true);
  EXPECT_EQ(trace, (std::vector<std::string>{"on:disable", "on:enable"}));
  EXPECT_FALSE(off.ActiveInHierarchy());
  EXPECT_FALSE(below.ActiveInHierarchy());
  // The node below was never switched off itself, so turning on its parent is enough to create and
  // enable it.
  off.SetActive(true);
  EXPECT_TRUE(below.ActiveInHierarchy());
  EXPECT_EQ(trace.back(), "below:enable");
}

TEST_F(LifecycleTest, DestroyTakesEffectAtEndOfFrameAndHandlesNotice) {
  Scene scene;
  auto& node = scene.CreateNode("n");
  auto& t = node.AddComponent<Tracer>("n");
  Handle<SceneNode> hn(node);
  Handle<Tracer> ht(t);
  StartScene(scene);
  scene.Frame(0.016f);
  trace.clear();
  // While the scene runs this only marks the node. It still gets its update in the next frame,
  // then disable and destroy at the end of it.
  scene.Destroy(node);
  EXPECT_TRUE(hn) << "still there until the frame ends";
  scene.Frame(0.016f);
  EXPECT_FALSE(hn);
  EXPECT_TRUE(hn.IsDestroyed());
  // The handle to the component notices as well, though only the node was destroyed.
  EXPECT_TRUE(ht.IsDestroyed());
  EXPECT_EQ(trace, (std::vector<std::string>{"n:update", "n:disable", "n:destroy"}));
}

TEST(GameEventTest, AddedDuringRaiseWaitsRemovedDuringRaiseIsSkipped) {
  GameEvent<int> ev;
  std::vector<std::string> calls;
  // Captured by reference and filled in after the first listener is added, so the lambda sees the
  // real id when the event is raised.
  ListenerId second = 0;
  ev.Add([&](int v) {
    calls.push_back("first" + std::to_string(v));
    ev.Add([&](int w) { calls.push_back("late" + std::to_string(w)); });
    ev.Remove(second);
  });
  second = ev.Add([&](int v) { calls.push_back("second" + std::to_string(v)); });
  ev.Raise(1);
  EXPECT_EQ(calls, (std::vector<std::string>{"first1"}));
  calls.clear();
  // The listener added in the first raise now takes part. This raise adds another one, which waits
  // in its turn, so "late2" appears once. Removing the same id again does nothing.
  ev.Raise(2);
  EXPECT_EQ(calls, (std::vector<std::string>{"first2", "late2"}));
}

namespace {
struct Listener : Component {
  int hits = 0;
  void Hit(int) { ++hits; }
};
}  // namespace

TEST(GameEventTest, MemberListenersRemoveExactlyAndDieWithTheirObject) {
  Scene scene;
  auto& a = scene.CreateNode("a").AddComponent<Listener>();
  auto& b = scene.CreateNode("b").AddComponent<Listener>();
  GameEvent<int> ev;
  ev.Add(&a, &Listener::Hit);
  ev.Add(&b, &Listener::Hit);
  // The object and the method together name the listener: b has the same method and must stay.
  ev.Remove(&a, &Listener::Hit);
  ev.Raise(0);
  EXPECT_EQ(a.hits, 0);
  EXPECT_EQ(b.hits, 1);
  scene.Destroy(b.Node());  // not running: immediate
  ev.Raise(0);              // must not touch the destroyed listener
  // One listener was removed by hand and the other went with its component, so none is left.
  EXPECT_EQ(ev.ListenerCount(), 0u);
}

TEST(InjectionTest, UnregisteredTypeIsAnErrorNamingTheType) {
  struct Needy : Component {
    // Asks for a type that was never registered. The result is not needed, because the request
    // itself must fail.
    void Inject(InjectionContainer& c) override { (void)c.Resolve<Listener>(); }
  };
  Scene scene;
  scene.CreateNode("n").AddComponent<Needy>();
  try {
    // Adding the component raises no error. Injection happens when the scene starts, so the
    // exception comes out of this call.
    StartScene(scene);
    FAIL() << "expected an InjectionError";
  } catch (const InjectionError& e) {
    // Looks only for the bare type name, so any namespace or other text around it does not matter.
    EXPECT_NE(std::string(e.what()).find("Listener"), std::string::npos) << e.what();
  }
}
