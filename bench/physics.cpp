// Cost of one fixed physics step and of a ray cast at the game's scale: about 30 colliders
// (road, car, weapon, board, enemies, bullets) and a few falling parts. Run by hand:
// build/bin/bench_physics.
#include "engine/core/Scene.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <string>
#include <vector>

using namespace engine;

namespace {

constexpr float kStep = GameTime::kFixedDeltaTime;

// A scene of 30 colliders: `moving` of them are moved by their nodes every step (enemies
// driving, bullets flying, road segments sliding); the rest stand still. `bodies` parts fly
// about under a force that flips every second, so they never rest.
struct PhysicsScene {
  PhysicsScene(int moving, int bodies) {
    for (int i = 0; i < 30; ++i) {
      SceneNode& n = scene.CreateNode("c" + std::to_string(i));
      n.SetLayer(i % 10);
      // A row of road pieces, touching their neighbours like the belt does.
      n.SetPosition(Vec3(0.f, 0.f, float(i) * 2.f));
      if (i % 3 == 0)
        n.AddComponent<SphereCollider>(0.6f);
      else
        n.AddComponent<BoxCollider>(Vec3(1.f, 1.f, 2.f));
      if (i < moving) movers.push_back(&n);
    }
    scene.RunCreationSteps();
    for (int i = 0; i < bodies; ++i) {
      SceneNode& n = scene.CreateNode("part" + std::to_string(i));
      n.SetPosition(Vec3(10.f + 3.f * float(i), 5.f, 0.f));
      n.AddComponent<BoxCollider>(Vec3(0.3f));
      RigidBody& b = n.AddComponent<RigidBody>(1.f, false);
      parts.push_back(&b);
    }
    world = &scene.Service<PhysicsWorld>();
    for (int i = 0; i < 100; ++i) Step();  // warm: pairs, manifolds, buffers
  }

  void Step() {
    ++tick;
    const float t = float(tick) * kStep;
    for (size_t i = 0; i < movers.size(); ++i)
      movers[i]->SetPosition(Vec3(0.3f * std::sin(t * 3.f + float(i)), 0.f, float(i) * 2.f));
    const float push = (tick / 50) % 2 == 0 ? 4.f : -4.f;
    for (RigidBody* b : parts) {
      b->AddForce(Vec3(push, 0.f, 0.f), ForceMode::Force);
      b->AddTorque(Vec3(0.f, 0.f, 0.2f), ForceMode::Force);
    }
    world->Step(kStep);
  }

  Scene scene;
  PhysicsWorld* world = nullptr;
  std::vector<SceneNode*> movers;
  std::vector<RigidBody*> parts;
  int tick = 0;
};

void FixedStep(benchmark::State& state) {
  PhysicsScene s(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  for (auto _ : state) s.Step();
  state.counters["touching"] = static_cast<double>(s.world->TouchingPairCount());
}
// (moving colliders, awake bodies): idle, the game's usual frame, everything moving.
BENCHMARK(FixedStep)->Args({0, 0})->Args({0, 3})->Args({10, 0})->Args({10, 3})->Args({30, 3});

void Raycast(benchmark::State& state) {
  PhysicsScene s(10, 3);
  const Ray ray{Vec3(0.f, 10.f, 31.f), glm::normalize(Vec3(0.f, -1.f, 0.1f))};
  int hits = 0;
  for (auto _ : state) {
    auto hit = s.world->Raycast(ray, 100.f, PhysicsLayerMask::All());
    hits += hit ? 1 : 0;
    benchmark::DoNotOptimize(hit);
  }
  state.counters["hit"] = hits > 0 ? 1 : 0;
}
BENCHMARK(Raycast);

}  // namespace

BENCHMARK_MAIN();
