#include "engine/core/GameEvent.h"
#include "engine/core/Scene.h"
#include "engine/di/InjectionContainer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace engine;

namespace {

std::vector<std::string>* gTrace = nullptr;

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
  void TearDown() override { gTrace = nullptr; }
  std::vector<std::string> trace;
};

}  // namespace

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
  node.SetActive(false);
  StartScene(scene);
  scene.Frame(0.016f);
  EXPECT_TRUE(trace.empty());
  node.SetActive(true);
  EXPECT_EQ(trace, (std::vector<std::string>{"n:create", "n:enable"}));
  node.SetActive(false);
  scene.Frame(0.016f);
  EXPECT_EQ(trace.back(), "n:disable") << "never started while inactive";
  node.SetActive(true);
  scene.Frame(0.016f);
  EXPECT_EQ(trace, (std::vector<std::string>{"n:create", "n:enable", "n:disable", "n:enable", "n:start", "n:update"}));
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
  scene.Destroy(node);
  EXPECT_TRUE(hn) << "still there until the frame ends";
  scene.Frame(0.016f);
  EXPECT_FALSE(hn);
  EXPECT_TRUE(hn.IsDestroyed());
  EXPECT_TRUE(ht.IsDestroyed());
  EXPECT_EQ(trace, (std::vector<std::string>{"n:update", "n:disable", "n:destroy"}));
}

TEST(GameEventTest, AddedDuringRaiseWaitsRemovedDuringRaiseIsSkipped) {
  GameEvent<int> ev;
  std::vector<std::string> calls;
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
  ev.Remove(&a, &Listener::Hit);
  ev.Raise(0);
  EXPECT_EQ(a.hits, 0);
  EXPECT_EQ(b.hits, 1);
  scene.Destroy(b.Node());  // not running: immediate
  ev.Raise(0);              // must not touch the destroyed listener
  EXPECT_EQ(ev.ListenerCount(), 0u);
}

TEST(InjectionTest, UnregisteredTypeIsAnErrorNamingTheType) {
  struct Needy : Component {
    void Inject(InjectionContainer& c) override { (void)c.Resolve<Listener>(); }
  };
  Scene scene;
  scene.CreateNode("n").AddComponent<Needy>();
  try {
    StartScene(scene);
    FAIL() << "expected an InjectionError";
  } catch (const InjectionError& e) {
    EXPECT_NE(std::string(e.what()).find("Listener"), std::string::npos) << e.what();
  }
}
