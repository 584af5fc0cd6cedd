// Cost of one fixed physics step and of a ray cast at the game's scale: about 30 colliders
// (road, car, weapon, board, enemies, bullets) and a few falling parts, and of a frame of the
// fight's physics as the game has it. Run by hand: build/bin/bench_physics.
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
    world = &scene.AddService<PhysicsWorld>();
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

// The fight as the game has it: a road box, the car and a dozen board colliders standing
// still; an enemy driving to and fro (the parts riding on it have no collider until they tear
// off); a bullet flying at it; and `parts` torn-off parts falling onto the road under gravity,
// pushed and spun, each one replaced after 5 s (250 steps) as the game replaces them. Most
// steps the parts are in the air; some land and tumble on the road.
struct FightScene {
  explicit FightScene(int partCount) {
    world = &scene.AddService<PhysicsWorld>();
    Add("road", Vec3(0.f, -0.1f, 0.f), Vec3(8.f, 0.2f, 60.f), 1);
    Add("car", Vec3(0.f, 0.6f, -4.f), Vec3(1.6f, 1.f, 3.f), 2);
    for (int i = 0; i < 12; ++i) Add("cell" + std::to_string(i), Vec3(40.f + float(i % 3), 0.f, float(i / 3)), Vec3(0.9f), 8);
    enemy = &Add("enemy", Vec3(0.f, 0.6f, 8.f), Vec3(1.8f, 1.f, 3.5f), 4);
    bullet = &scene.CreateNode("bullet");
    bullet->SetLayer(5);
    bullet->AddComponent<SphereCollider>(0.1f);
    scene.RunCreationSteps();
    for (int i = 0; i < partCount; ++i) parts.push_back({nullptr, nullptr, 1 + i * 250 / partCount});
    for (int i = 0; i < 500; ++i) Step();  // warm: every part replaced once at least
  }

  SceneNode& Add(const std::string& name, Vec3 position, Vec3 size, int layer) {
    SceneNode& n = scene.CreateNode(name);
    n.SetPosition(position);
    n.SetLayer(layer);
    n.AddComponent<BoxCollider>(size);
    return n;
  }

  void Step() {
    ++tick;
    const float t = float(tick) * kStep;
    enemy->SetPosition(Vec3(1.5f * std::sin(t * 0.7f), 0.6f, 8.f + std::sin(t * 0.3f)));
    const float flight = float(tick % 25) / 25.f;  // a shot every half second
    bullet->SetPosition(Vec3(0.f, 1.2f, -3.f) + flight * (enemy->Position() - Vec3(0.f, 1.2f, -3.f)));
    for (Part& p : parts) {
      if (--p.age <= 0) {
        if (p.node) scene.Destroy(*p.node);
        p.node = &scene.CreateNode("part");
        p.node->SetPosition(enemy->Position() + Vec3(0.9f, 0.3f, 0.f));
        p.node->SetLayer(9);
        p.node->AddComponent<BoxCollider>(Vec3(0.2f, 0.5f, 0.8f));
        p.body = &p.node->AddComponent<RigidBody>();
        p.body->AddForce(Vec3(150.f, 200.f, 50.f));
        p.age = 250;
      }
      if (!p.body) continue;
      p.body->AddForce(Vec3(0.f, 0.f, -3.f));
      p.body->AddTorque(Vec3(0.5f, 0.f, 0.2f));
    }
    scene.Frame(kStep);
  }

  struct Part {
    SceneNode* node;
    RigidBody* body;
    int age;
  };
  Scene scene;
  PhysicsWorld* world = nullptr;
  SceneNode* enemy = nullptr;
  SceneNode* bullet = nullptr;
  std::vector<Part> parts;
  int tick = 0;
};

void Fight(benchmark::State& state) {
  FightScene s(static_cast<int>(state.range(0)));
  for (auto _ : state) s.Step();
  state.counters["colliders"] = static_cast<double>(s.world->ColliderCount());
}
// Torn-off parts in the air at once: none, the game's usual two or three, a late enemy's pile.
BENCHMARK(Fight)->Arg(0)->Arg(3)->Arg(8);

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
