// The enemies, built from assets/content/Enemies.json: car templates in rising order, each
// tougher than the one before, and the spawner that brings them one at a time. They come in
// from the far end of the road in the right lane, growing out of the distance, pull up beside
// the player and drift ahead of the car; after death they drive off the same way.
//
//   <Template>      Enemy, HpBar, box collider (Enemy layer): bullets hit this node
//     Body          the car itself
//     Parts         FlyingParts (doors, bumpers, roof boxes...): no collider while mounted,
//                   a box of their own once torn off; part i plays the effect of
//                   PartEffects' child i when it tears off
//     PartEffects   one debris burst per part
//     TargetPoints  the sparks the weapon aims at (Enemy.decals)
//     DeathEffects  smoke, fire and debris: authored inactive, shown at death
//     HpBarPivot    at the template's bar height
//       HpBar       world canvas with LookAtCamera; background and fill images
#include "engine/core/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/SpriteAsset.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UIRect.h"
#include "engine/view/MeshRenderer.h"
#include "engine/view/ParticleEffect.h"
#include "game/LookAtCamera.h"
#include "game/base/PhysicsLayers.h"
#include "game/enemies/Enemy.h"
#include "game/enemies/EnemySpawner.h"
#include "game/enemies/FlyingPart.h"
#include "game/enemies/HpBar.h"
#include "game/ui/EnemyHorizonView.h"
#include "game/ui/StayInRoadView.h"
#include "scenes/GameConfigs.h"
#include "scenes/GameSceneContext.h"
#include "scenes/Shapes.h"
#include "scenes/content/ModelBuilder.h"

#include <map>
#include <string>
#include <vector>

namespace scenes {
namespace {

using engine::SceneNode;
using engine::Vec3;
using shapes::Point;
namespace Enemies = Plugins::Code::Enemies;

const engine::SpriteAsset kBarSprite{"HpBar", engine::SpriteKind::RoundedRect, engine::Color::Rgb(0xffffff), 6.f};

void BuildHpBar(SceneNode& root, Enemies::HpBar& bar, float height) {
  // LookAtCamera keeps only the local pitch; the camera is behind the enemy and looks the
  // way the enemy drives, so the bar needs no yaw of its own.
  SceneNode& pivot = Point(root, "HpBarPivot", {0.f, height, 0.f});
  SceneNode& canvasNode = Point(pivot, "HpBar", Vec3(0.f));
  canvasNode.SetLocalScale(Vec3(0.014f));  // readable from the far end of the overtake range
  canvasNode.AddComponent<engine::Canvas>().mode = engine::Canvas::Mode::World;
  canvasNode.AddComponent<LookAtCamera>();
  // On screen the bar stays inside the road view, however near the enemy drives.
  auto& stay = canvasNode.AddComponent<Plugins::Code::UI::StayInRoadView>();
  stay.size = {150.f, 22.f};

  SceneNode& back = canvasNode.CreateChild("Back");
  back.AddComponent<engine::UIRect>(engine::Vec2(150.f, 22.f));
  auto& backImage = back.AddComponent<engine::UIImage>();
  backImage.SetSprite(&kBarSprite);
  backImage.color = engine::Color::Rgb(0x1b1b22, 0.85f);

  SceneNode& fill = canvasNode.CreateChild("Fill");
  fill.SetLocalPosition({0.f, 0.f, -0.5f});  // a hair in front of the background
  fill.AddComponent<engine::UIRect>(engine::Vec2(142.f, 14.f));
  auto& fillImage = fill.AddComponent<engine::UIImage>();
  fillImage.SetSprite(&kBarSprite);
  fillImage.color = engine::Color::Rgb(0x5ee36a);
  fillImage.filled = true;
  fillImage.SetFillAmount(1.f);
  bar.image = &fillImage;
}

void BuildEnemy(SceneNode& root, const content::EnemyTemplateData& data, const std::vector<content::EffectData>& presets) {
  root.SetLayer(Plugins::Code::PhysicsLayers::Enemy);
  content::AddBoxCollider(root, data.collider);
  auto& enemy = root.AddComponent<Enemies::Enemy>();
  enemy.order = data.order;
  enemy.hp = data.hp;
  enemy.deathMoneyBonus = data.deathMoneyBonus;
  auto& bar = root.AddComponent<Enemies::HpBar>();
  enemy.hpBar = &bar;
  root.AddComponent<Plugins::Code::UI::EnemyHorizonView>().growDistance = 6.f;

  content::BuildParts(root.CreateChild("Body"), data.body, data.color);

  SceneNode& parts = root.CreateChild("Parts");
  SceneNode& partEffects = root.CreateChild("PartEffects");
  for (const content::DetachablePartData& p : data.parts) {
    SceneNode& part = parts.CreateChild(p.name);
    part.SetLocalPosition(p.position);
    part.SetLocalEulerAngles(p.rotation);
    part.SetLocalScale(p.size);
    part.AddComponent<engine::MeshRenderer>(p.shape, p.color ? engine::Color(*p.color) : engine::Color(data.color));
    part.SetLayer(Plugins::Code::PhysicsLayers::Part);
    // No collider while it rides: the enemy's own box takes the hits and stops falling debris,
    // and a box here would follow the enemy in every physics step. The part makes its box (the
    // unit box, scaled with the part) as it tears off.
    auto& flying = part.AddComponent<Enemies::FlyingPart>();
    flying.hpPercent = p.hpPercent;
    flying.psHolder = &partEffects;
    content::EffectData debris = p.debris;
    if (debris.name.empty()) debris.name = p.name + "Debris";
    content::BuildEffect(partEffects, debris, presets, p.position);
  }

  SceneNode& targets = root.CreateChild("TargetPoints");
  for (size_t i = 0; i < data.targetPoints.size(); ++i) {
    content::EffectData point = data.targetPoints[i];
    if (point.name.empty()) point.name = "Spark" + std::to_string(i);
    enemy.decals.emplace_back(&content::BuildEffect(targets, point, presets));
  }

  SceneNode& death = root.CreateChild("DeathEffects");
  for (const content::EffectData& effect : data.deathEffects) {
    auto& fx = content::BuildEffect(death, effect, presets);
    // Shown (and so started) only when the enemy dies.
    fx.playOnCreate = true;
    fx.Node().SetActive(false);
    enemy.deathPSS.emplace_back(&fx);
  }

  BuildHpBar(root, bar, data.hpBarHeight);
}

}  // namespace

void BuildEnemies(GameSceneContext& ctx) {
  SceneNode& node = ctx.scene.CreateNode("EnemySpawner", ctx.world);
  auto& spawner = node.AddComponent<Enemies::EnemySpawner>();
  const content::EnemiesData& data = ctx.configs.content.enemies;
  spawner.spawnPoint = &Point(node, "SpawnPoint", data.spawnPoint);
  std::map<std::string, engine::ObjectTemplate> templates;
  for (const content::EnemyTemplateData& t : data.templates) {
    engine::ObjectTemplate made(t.name, [&t, &data](SceneNode& root) { BuildEnemy(root, t, data.effects); });
    templates.emplace(t.name, made);
    // Without tiers every template comes, always; with them the spawner picks the tier's.
    if (data.tiers.empty()) spawner.enemyPrefabs.push_back(made);
  }
  for (const content::EnemyTierData& tier : data.tiers) {
    Enemies::EnemySpawner::Tier& made = spawner.tiers.emplace_back();
    made.fromKills = tier.fromKills;
    for (const std::string& name : tier.templates) made.enemyPrefabs.push_back(templates.at(name));
  }
  if (!spawner.tiers.empty()) spawner.enemyPrefabs = spawner.tiers.front().enemyPrefabs;
  ctx.installer.enemySpawner = spawner;
}

}  // namespace scenes
