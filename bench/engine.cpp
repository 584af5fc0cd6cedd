// Per-frame cost of the engine layer: the scene's update walk, the tween service, events,
// and a frame at the game's own scale. Run by hand: build/bin/bench_engine.
#include "engine/core/ColorAlpha.h"
#include "engine/core/GameEvent.h"
#include "engine/core/Scene.h"
#include "engine/routine/RoutineService.h"
#include "engine/tween/TweenService.h"

#include <benchmark/benchmark.h>

#include <string>

using namespace engine;

namespace {

constexpr float kFrame = 1.f / 60.f;

class Spinner : public Component {
 public:
  void OnUpdate(float dt) override { angle += dt; }
  float angle = 0.f;
};

class Glow : public Component, public IColorAlpha {
 public:
  float Alpha() const override { return alpha; }
  void SetAlpha(float a) override { alpha = a; }
  float alpha = 1.f;
};

class Listener {
 public:
  void OnValue(int v) { sum += v; }
  int sum = 0;
};

TimedRoutine Ticker(int* ticks) {
  for (;;) {
    ++*ticks;
    co_await WaitSeconds{0.1};
  }
}

void SceneUpdate1000Nodes(benchmark::State& state) {
  Scene scene;
  for (int i = 0; i < 1000; ++i) scene.CreateNode("node" + std::to_string(i)).AddComponent<Spinner>();
  scene.RunCreationSteps();
  scene.Frame(kFrame);
  for (auto _ : state) scene.Frame(kFrame);
  state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(SceneUpdate1000Nodes);

// Every tween moves its own node: the cost of the tween step plus the transform write.
void Tweens10000(benchmark::State& state) {
  Scene scene;
  auto& tweens = scene.AddService<TweenService>();
  for (int i = 0; i < 10000; ++i) {
    auto& node = scene.CreateNode("t");
    tweens.Move(node, {float(i % 100), 1.f, 2.f}, 1.f + float(i % 7) * 0.1f).SetLoops(-1, LoopType::Yoyo);
  }
  scene.RunCreationSteps();
  scene.Frame(kFrame);
  for (auto _ : state) scene.Frame(kFrame);
  state.counters["active"] = tweens.ActiveCount();
  state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(Tweens10000);

void EventRaise10Listeners(benchmark::State& state) {
  GameEvent<int> event;
  Listener members[5];
  int sum = 0;
  for (auto& m : members) event.Add(&m, &Listener::OnValue);
  for (int i = 0; i < 5; ++i) event.Add([&sum](int v) { sum += v; });
  int v = 0;
  for (auto _ : state) event.Raise(++v);
  benchmark::DoNotOptimize(sum);
  benchmark::DoNotOptimize(members[0].sum);
}
BENCHMARK(EventRaise10Listeners);

// The game's scale: about 200 nodes in small trees (the car, the road, the grid, the UI),
// some with per-frame components, 50 tweens of the kinds the game runs (endless body
// shakes, yoyo pulses and glides, fades) and a shooting routine.
void GameScale(benchmark::State& state) {
  Scene scene;
  auto& tweens = scene.AddService<TweenService>();
  auto& routines = scene.AddService<RoutineService>();
  std::vector<SceneNode*> nodes;
  for (int r = 0; r < 20; ++r) {
    auto& root = scene.CreateNode("root" + std::to_string(r));
    nodes.push_back(&root);
    for (int c = 0; c < 9; ++c) {
      auto& child = root.CreateChild("child");
      child.SetLocalPosition({float(c), 0.f, 0.f});
      nodes.push_back(&child);
    }
  }
  for (size_t i = 0; i < nodes.size(); i += 2) nodes[i]->AddComponent<Spinner>();
  std::vector<Glow*> glows;
  for (int i = 0; i < 10; ++i) glows.push_back(&nodes[1 + 10 * i]->AddComponent<Glow>());
  scene.RunCreationSteps();

  ShakeSettings shake;
  shake.duration = 0.5f;
  shake.strength = Vec3(0.05f);
  for (int i = 0; i < 20; ++i) tweens.ShakePosition(*nodes[2 + 10 * (i % 20)], shake).SetLoops(-1);
  for (int i = 0; i < 10; ++i) tweens.Move(*nodes[10 * i], {0.f, 1.f, 0.f}, 0.8f).SetLoops(-1, LoopType::Yoyo);
  for (int i = 0; i < 10; ++i) tweens.Scale(*nodes[3 + 10 * i], Vec3(1.2f), 0.6f).SetLoops(-1, LoopType::Yoyo);
  for (int i = 0; i < 10; ++i) tweens.Fade(*glows[size_t(i)], *glows[size_t(i)], 0.f, 0.3f).SetLoops(-1, LoopType::Yoyo);
  int ticks = 0;
  routines.Start(*nodes[0]->GetComponent<Spinner>(), Ticker(&ticks));
  scene.Frame(kFrame);

  for (auto _ : state) scene.Frame(kFrame);
  state.counters["nodes"] = double(nodes.size());
  state.counters["tweens"] = tweens.ActiveCount();
  benchmark::DoNotOptimize(ticks);
}
BENCHMARK(GameScale);

// Fire-and-forget tweens as the game makes them (money pop-ups, hits): 5 new short tweens
// a frame, each ending after a few frames.
void TweenChurn(benchmark::State& state) {
  Scene scene;
  auto& tweens = scene.AddService<TweenService>();
  std::vector<SceneNode*> nodes;
  for (int i = 0; i < 64; ++i) nodes.push_back(&scene.CreateNode("pop"));
  scene.RunCreationSteps();
  size_t next = 0;
  for (auto _ : state) {
    for (int i = 0; i < 5; ++i) {
      SceneNode& n = *nodes[next++ % nodes.size()];
      tweens.Move(n, {0.f, 2.f, 0.f}, 0.1f).OnComplete([&n] { n.SetLocalPosition(Vec3(0.f)); });
    }
    scene.Frame(kFrame);
  }
  state.counters["tweens"] = tweens.ActiveCount();
}
BENCHMARK(TweenChurn);

}  // namespace

BENCHMARK_MAIN();
