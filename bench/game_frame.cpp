// One frame of the running game scene in the middle of a fight, headless: an enemy on the
// road (made unkillable, so the fight never ends), bursts in flight, hit sparks and money
// pop-ups alive, every hit saving the record. Goal: under 20 us per frame on one core.
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/ui/PointerRouter.h"
#include "game/enemies/Enemy.h"
#include "game/road/Road.h"
#include "game/ui/FlyMoney.h"
#include "game/weapons/Bullet.h"
#include "scenes/GameScene.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include <unistd.h>

namespace {

constexpr float kFrame = 1.f / 60.f;

struct Fight {
  Fight() {
    dir = std::filesystem::temp_directory_path() / ("roadmerge-bench-frame-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    engine::Random::Seed(11);
    scenes::GameSceneOptions options;
    options.assetsDir = std::filesystem::path(__FILE__).parent_path().parent_path() / "assets";
    options.savePath = dir / "prefs.sqlite3";
    scene = std::make_unique<engine::Scene>();
    scenes::BuildGameScene(*scene, options);
    // Until the first enemy is on the road, then it keeps its hit points for good.
    for (int i = 0; i < 60 * 10; ++i) {
      scene->Frame(kFrame);
      auto* road = scene->FindComponent<Plugins::Code::Levels::Road>();
      if (road->Enemies() && !road->Enemies()->empty()) break;
    }
    for (auto* e : scene->FindComponents<Plugins::Code::Enemies::Enemy>()) e->hp = 1e9f;
    for (int i = 0; i < 60 * 3; ++i) scene->Frame(kFrame);
  }
  ~Fight() {
    scene->Quit();
    scene.reset();
    std::filesystem::remove_all(dir);
  }
  void Tap() {
    auto& router = scene->Service<engine::PointerRouter>();
    router.PointerDown({270.f, 634.f});
    router.PointerUp({270.f, 634.f});
  }
  std::filesystem::path dir;
  std::unique_ptr<engine::Scene> scene;
};

void Report(benchmark::State& state, engine::Scene& scene) {
  state.counters["bullets"] = static_cast<double>(scene.FindComponents<Plugins::Code::User::Weapons::Bullet>().size());
  state.counters["popUps"] = static_cast<double>(scene.FindComponents<Plugins::Code::UI::FlyMoney>().size());
}

void BM_CombatFrame(benchmark::State& state) {
  engine::Log::SetMinimumLevel(engine::LogLevel::Error);
  Fight fight;
  for (auto _ : state) fight.scene->Frame(kFrame);
  Report(state, *fight.scene);
  engine::Log::SetMinimumLevel(engine::LogLevel::Info);
}

// The same with the player tapping five times a second (bonus above 1, tapped effects, lift).
void BM_CombatFrameTapping(benchmark::State& state) {
  engine::Log::SetMinimumLevel(engine::LogLevel::Error);  // "Tap!" lines are not the game's cost
  Fight fight;
  int frame = 0;
  for (auto _ : state) {
    if (++frame % 12 == 0) fight.Tap();
    fight.scene->Frame(kFrame);
  }
  Report(state, *fight.scene);
  engine::Log::SetMinimumLevel(engine::LogLevel::Info);
}

}  // namespace

BENCHMARK(BM_CombatFrame)->Unit(benchmark::kMicrosecond)->MinTime(2.0);
BENCHMARK(BM_CombatFrameTapping)->Unit(benchmark::kMicrosecond)->MinTime(2.0);
BENCHMARK_MAIN();
