// Helpers for the driving and combat tests on the real game scene: configuration assets
// with chosen numbers, and handles on the enemies and bullets of the running scene.
#pragma once

#include "engine/core/Scene.h"
#include "engine/physics/Collider.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UIRect.h"
#include "engine/view/ParticleEffect.h"
#include "game/base/PhysicsLayers.h"
#include "game/enemies/Enemy.h"
#include "game/enemies/EnemySpawner.h"
#include "game/enemies/HpBar.h"
#include "game/weapons/Bullet.h"
#include "support/GameSceneFixture.h"

#include <atomic>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace combat_test {

// A copy of the game's assets (configuration records and content) in a temporary folder,
// with some files replaced, so a test runs the real scene on numbers it can reason about.
class TempAssets {
 public:
  TempAssets() {
    static std::atomic<int> counter{0};
    dir_ = std::filesystem::temp_directory_path() /
           ("roadmerge-assets-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    std::filesystem::create_directories(dir_);
    std::filesystem::copy(testing_support::GameSceneFixture::GameAssetsDir(), dir_,
                          std::filesystem::copy_options::recursive);
  }
  ~TempAssets() {
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
  TempAssets(const TempAssets&) = delete;
  TempAssets& operator=(const TempAssets&) = delete;

  // Replaces config/<record>.json with `json`.
  TempAssets& Set(const std::string& record, const std::string& json) {
    std::ofstream(dir_ / "config" / (record + ".json")) << json;
    return *this;
  }
  const std::filesystem::path& Dir() const { return dir_; }

 private:
  std::filesystem::path dir_;
};

inline testing_support::GameSceneFixture::Options WithAssets(const TempAssets& assets) {
  testing_support::GameSceneFixture::Options o;
  o.assetsDir = assets.Dir();
  return o;
}

// The enemies of the scene that are still alive (arriving or on the road).
inline std::vector<Plugins::Code::Enemies::Enemy*> LiveEnemies(engine::Scene& scene) {
  std::vector<Plugins::Code::Enemies::Enemy*> out;
  for (auto* e : scene.FindComponents<Plugins::Code::Enemies::Enemy>())
    if (e->IsAlive && e->Node().ActiveInHierarchy() && !e->IsPendingDestroy() && !e->Node().IsPendingDestroy()) out.push_back(e);
  return out;
}

inline Plugins::Code::Enemies::Enemy* LiveEnemy(engine::Scene& scene) {
  auto all = LiveEnemies(scene);
  return all.empty() ? nullptr : all.front();
}

inline std::vector<Plugins::Code::User::Weapons::Bullet*> Bullets(engine::Scene& scene) {
  std::vector<Plugins::Code::User::Weapons::Bullet*> out;
  for (auto* b : scene.FindComponents<Plugins::Code::User::Weapons::Bullet>())
    if (!b->Node().IsPendingDestroy()) out.push_back(b);
  return out;
}

// Steps until an enemy has arrived on the road; its handle, or null after `maxSeconds`.
inline Plugins::Code::Enemies::Enemy* WaitForEnemyOnRoad(testing_support::GameSceneFixture& game, float maxSeconds = 10.f) {
  Plugins::Code::Enemies::Enemy* found = nullptr;
  game.RunUntil(
      [&] {
        for (auto* e : LiveEnemies(game.Scene()))
          if (e->IsOnRoad()) return (found = e) != nullptr;
        return false;
      },
      static_cast<int>(maxSeconds * 60.f));
  return found;
}

// A plain enemy template: a box on the Enemy layer with a bar and `targets` target points.
inline engine::ObjectTemplate PlainEnemy(std::string name, int order, float hp, int targets = 2, int deathMoneyBonus = 1) {
  return engine::ObjectTemplate(std::move(name), [order, hp, targets, deathMoneyBonus](engine::SceneNode& root) {
    root.SetLayer(Plugins::Code::PhysicsLayers::Enemy);
    root.AddComponent<engine::BoxCollider>(engine::Vec3(1.2f, 1.f, 2.f)).center = {0.f, 0.5f, 0.f};
    auto& enemy = root.AddComponent<Plugins::Code::Enemies::Enemy>();
    enemy.order = order;
    enemy.hp = hp;
    enemy.deathMoneyBonus = deathMoneyBonus;
    auto& bar = root.AddComponent<Plugins::Code::Enemies::HpBar>();
    engine::SceneNode& barNode = root.CreateChild("Bar");
    barNode.AddComponent<engine::Canvas>().mode = engine::Canvas::Mode::World;
    engine::SceneNode& fill = barNode.CreateChild("Fill");
    fill.AddComponent<engine::UIRect>();
    auto& image = fill.AddComponent<engine::UIImage>();
    image.filled = true;
    bar.image = &image;
    enemy.hpBar = &bar;
    for (int i = 0; i < targets; ++i) {
      engine::SceneNode& point = root.CreateChild("Target" + std::to_string(i));
      point.SetLocalPosition({0.3f * static_cast<float>(i) - 0.15f, 0.5f, -0.9f});
      enemy.decals.emplace_back(&point.AddComponent<engine::ParticleEffect>());
    }
  });
}

// Replaces the spawner's templates (and drops its tiers, which would choose among the game's
// own); call after the scene is built, before its first frame.
inline void SetEnemyTemplates(testing_support::GameSceneFixture& game, std::vector<engine::ObjectTemplate> templates) {
  auto* spawner = game.Scene().FindComponent<Plugins::Code::Enemies::EnemySpawner>();
  spawner->tiers.clear();
  spawner->enemyPrefabs = std::move(templates);
}

// Replaces the spawner's tiers (its templates follow from them at start); call after the scene
// is built, before its first frame.
inline void SetEnemyTiers(testing_support::GameSceneFixture& game, std::vector<Plugins::Code::Enemies::EnemySpawner::Tier> tiers) {
  game.Scene().FindComponent<Plugins::Code::Enemies::EnemySpawner>()->tiers = std::move(tiers);
}

// Kills the enemy on the road at once, as a final bullet would.
inline void Kill(Plugins::Code::Enemies::Enemy& enemy) { enemy.TakeDamage(enemy.hp + 1000.f); }

}  // namespace combat_test
