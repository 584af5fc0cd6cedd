// The enemies: five car templates in rising order (a sedan, a pickup, a van, a muscle car, a
// truck), each tougher than the one before, and the spawner that brings them one at a time.
// They come from behind in the right lane, overtake the player and drift ahead of the car.
//
//   <Template>      Enemy, HpBar, box collider (Enemy layer): bullets hit this node
//     Body          the car itself
//     Parts         FlyingParts (doors, bumpers, roof boxes...), each with its own collider;
//                   part i plays the effect of PartEffects' child i when it tears off
//     PartEffects   one debris burst per part
//     TargetPoints  the sparks the weapon aims at (Enemy.decals)
//     DeathEffects  smoke, fire and debris: authored inactive, shown at death
//     HpBarPivot    turned half round, so that its camera-facing bar keeps a zero yaw
//       HpBar       world canvas with LookAtCamera; background and fill images
#include "engine/core/Scene.h"
#include "engine/physics/Collider.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/SpriteAsset.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UIRect.h"
#include "engine/view/ParticleEffect.h"
#include "game/LookAtCamera.h"
#include "game/PhysicsLayers.h"
#include "game/enemies/Enemy.h"
#include "game/enemies/EnemySpawner.h"
#include "game/enemies/FlyingPart.h"
#include "game/enemies/HpBar.h"
#include "scenes/GameSceneContext.h"
#include "scenes/Layout.h"
#include "scenes/Shapes.h"

#include <array>
#include <string>
#include <vector>

namespace scenes {
namespace {

using engine::MeshShape;
using engine::SceneNode;
using engine::Vec3;
using shapes::CylinderX;
using shapes::Look;
using shapes::Mesh;
using shapes::Point;
namespace Enemies = Plugins::Code::Enemies;

// The enemies' lane: right of the player's car, clear of its widest body.
constexpr float kLaneX = 1.6f;
// Where enemies appear and, after death, drive back to: behind the camera, out of sight.
const Vec3 kSpawnPoint{kLaneX, 0.f, -22.f};

const engine::SpriteAsset kBarSprite{"HpBar", engine::SpriteKind::RoundedRect, engine::Color::Rgb(0xffffff), 6.f};

struct PartKind {
  const char* name;
  Vec3 position, size;
  uint32_t colour;
  float hpPercent;  // tears off at or below this share of hit points
};

struct EnemyKind {
  const char* name;
  int order;
  float hp;
  int deathMoneyBonus;
  uint32_t paint, trim;
  float width, length, chassisHeight, cabinHeight, cabinLength, cabinZ;
  std::vector<PartKind> parts;
};

std::vector<EnemyKind> Kinds() {
  // Parts sit on the faces the camera sees (rear and left), where the hits land.
  return {
      {"Sedan", 1, 20.f, 5, 0x2fb5a8, 0xf4f4f4, 1.24f, 2.3f, 0.42f, 0.4f, 1.2f, -0.1f,
       {{"RearBumper", {0.f, 0.36f, -1.2f}, {1.26f, 0.16f, 0.14f}, 0xdadde3, 0.6f},
        {"LeftDoor", {-0.64f, 0.52f, 0.05f}, {0.05f, 0.34f, 0.8f}, 0x28a093, 0.3f},
        {"TrunkLid", {0.f, 0.72f, -0.92f}, {1.0f, 0.05f, 0.45f}, 0x25968a, 0.f}}},
      {"Pickup", 2, 40.f, 7, 0xe3b23c, 0x3a3a40, 1.3f, 2.5f, 0.46f, 0.42f, 0.9f, 0.35f,
       {{"Tailgate", {0.f, 0.6f, -1.26f}, {1.28f, 0.3f, 0.06f}, 0xc99a2c, 0.7f},
        {"CargoBox", {0.f, 0.95f, -0.6f}, {0.8f, 0.4f, 0.6f}, 0x8a5a32, 0.45f},
        {"LeftMirror", {-0.72f, 0.95f, 0.6f}, {0.14f, 0.1f, 0.08f}, 0x3a3a40, 0.2f},
        {"RollBar", {0.f, 1.0f, -0.15f}, {1.1f, 0.08f, 0.08f}, 0x3a3a40, 0.f}}},
      {"Van", 3, 75.f, 10, 0x8e5cc2, 0xf2d14c, 1.36f, 2.6f, 0.5f, 0.62f, 2.0f, -0.25f,
       {{"RoofBox", {0.f, 1.72f, -0.3f}, {0.9f, 0.26f, 1.1f}, 0x3d3d46, 0.75f},
        {"RearDoorL", {-0.33f, 0.86f, -1.32f}, {0.64f, 0.8f, 0.05f}, 0x7f4fb3, 0.5f},
        {"RearDoorR", {0.33f, 0.86f, -1.32f}, {0.64f, 0.8f, 0.05f}, 0x7f4fb3, 0.25f},
        {"RearBumper", {0.f, 0.36f, -1.36f}, {1.38f, 0.16f, 0.14f}, 0xdadde3, 0.f}}},
      {"Muscle", 4, 120.f, 14, 0x2b2b35, 0xe8413c, 1.4f, 2.7f, 0.44f, 0.36f, 1.1f, -0.25f,
       {{"HoodScoop", {0.f, 0.78f, 0.75f}, {0.4f, 0.12f, 0.5f}, 0xe8413c, 0.8f},
        {"RearBumper", {0.f, 0.36f, -1.4f}, {1.42f, 0.16f, 0.14f}, 0xdadde3, 0.55f},
        {"LeftDoor", {-0.72f, 0.52f, 0.0f}, {0.05f, 0.34f, 0.9f}, 0x24242c, 0.35f},
        {"Wing", {0.f, 0.98f, -1.2f}, {1.36f, 0.05f, 0.3f}, 0xe8413c, 0.1f}}},
      {"Truck", 5, 180.f, 20, 0xe0702d, 0x9aa0aa, 1.5f, 3.2f, 0.5f, 0.55f, 0.9f, 1.05f,
       {{"LightBar", {0.f, 1.62f, 1.05f}, {1.0f, 0.1f, 0.16f}, 0xfff27a, 0.85f},
        {"ContainerDoor", {0.f, 1.15f, -1.62f}, {1.4f, 1.1f, 0.06f}, 0xc75f22, 0.6f},
        {"SidePanel", {-0.77f, 1.15f, -0.5f}, {0.05f, 0.9f, 1.6f}, 0xc75f22, 0.4f},
        {"RearBumper", {0.f, 0.36f, -1.66f}, {1.52f, 0.16f, 0.14f}, 0x9aa0aa, 0.2f},
        {"ExhaustStack", {0.62f, 1.6f, 0.55f}, {0.12f, 0.9f, 0.12f}, 0x9aa0aa, 0.f}}},
  };
}

engine::ParticleEffect& Effect(SceneNode& parent, const std::string& name, Vec3 at, engine::Color start, engine::Color end,
                               int burst, float lifetime, float speed, float size) {
  SceneNode& node = Point(parent, name, at);
  auto& fx = node.AddComponent<engine::ParticleEffect>();
  fx.startColor = start;
  fx.endColor = end;
  fx.burst = burst;
  fx.lifetime = lifetime;
  fx.speed = speed;
  fx.startSize = size;
  fx.endSize = size * 0.3f;
  fx.spread = 70.f;
  return fx;
}

void BuildBody(SceneNode& root, const EnemyKind& s) {
  SceneNode& body = root.CreateChild("Body");
  const float halfL = s.length * 0.5f;
  const float chassisTop = 0.28f + s.chassisHeight;
  Mesh(body, "Chassis", MeshShape::Box, {s.paint}, {0.f, 0.28f + s.chassisHeight * 0.5f, 0.f}, {s.width, s.chassisHeight, s.length});
  Mesh(body, "Cabin", MeshShape::Box, {s.paint}, {0.f, chassisTop + s.cabinHeight * 0.5f, s.cabinZ},
       {s.width * 0.86f, s.cabinHeight, s.cabinLength});
  Mesh(body, "RearWindow", MeshShape::Box, {0x23324a}, {0.f, chassisTop + s.cabinHeight * 0.55f, s.cabinZ - s.cabinLength * 0.5f - 0.01f},
       {s.width * 0.72f, s.cabinHeight * 0.6f, 0.02f});
  Mesh(body, "SideWindowL", MeshShape::Box, {0x23324a}, {-s.width * 0.43f - 0.01f, chassisTop + s.cabinHeight * 0.55f, s.cabinZ},
       {0.02f, s.cabinHeight * 0.55f, s.cabinLength * 0.8f});
  Mesh(body, "Stripe", MeshShape::Box, {s.trim}, {0.f, chassisTop + 0.005f, 0.f}, {0.2f, 0.012f, s.length * 0.96f});
  for (int side = -1; side <= 1; side += 2)
    Mesh(body, side < 0 ? "TailLightL" : "TailLightR", MeshShape::Box, {0xff2d3a, true},
         {static_cast<float>(side) * s.width * 0.36f, 0.28f + s.chassisHeight * 0.7f, -halfL - 0.01f}, {0.24f, 0.1f, 0.03f});
  for (int axle = -1; axle <= 1; axle += 2)
    for (int side = -1; side <= 1; side += 2)
      CylinderX(body, std::string("Wheel") + (axle < 0 ? "R" : "F") + (side < 0 ? "L" : "R"), {0x24242a},
                {static_cast<float>(side) * (s.width * 0.5f - 0.08f), 0.28f, static_cast<float>(axle) * (halfL - 0.5f)}, 0.56f, 0.24f);
}

void BuildHpBar(SceneNode& root, Enemies::HpBar& bar, float height) {
  // LookAtCamera keeps only the local pitch; the camera is behind the enemy and looks the
  // way the enemy drives, so the bar needs no yaw of its own.
  SceneNode& pivot = Point(root, "HpBarPivot", {0.f, height + 0.55f, 0.f});
  SceneNode& canvasNode = Point(pivot, "HpBar", Vec3(0.f));
  canvasNode.SetLocalScale(Vec3(0.014f));  // readable from the far end of the overtake range
  canvasNode.AddComponent<engine::Canvas>().mode = engine::Canvas::Mode::World;
  canvasNode.AddComponent<LookAtCamera>();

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

void BuildEnemy(SceneNode& root, const EnemyKind& s) {
  root.SetLayer(Plugins::Code::PhysicsLayers::Enemy);
  const float height = 0.28f + s.chassisHeight + s.cabinHeight;
  auto& collider = root.AddComponent<engine::BoxCollider>(Vec3(s.width, height, s.length));
  collider.center = {0.f, height * 0.5f, 0.f};
  auto& enemy = root.AddComponent<Enemies::Enemy>();
  enemy.order = s.order;
  enemy.hp = s.hp;
  enemy.deathMoneyBonus = s.deathMoneyBonus;
  auto& bar = root.AddComponent<Enemies::HpBar>();
  enemy.hpBar = &bar;

  BuildBody(root, s);

  SceneNode& parts = root.CreateChild("Parts");
  SceneNode& partEffects = root.CreateChild("PartEffects");
  for (const PartKind& p : s.parts) {
    SceneNode& part = Mesh(parts, p.name, MeshShape::Box, {p.colour}, p.position, p.size);
    part.SetLayer(Plugins::Code::PhysicsLayers::Part);
    part.AddComponent<engine::BoxCollider>();  // the unit box, scaled with the part
    auto& flying = part.AddComponent<Enemies::FlyingPart>();
    flying.hpPercent = p.hpPercent;
    flying.psHolder = &partEffects;
    Effect(partEffects, std::string(p.name) + "Debris", p.position, engine::Color::Rgb(p.colour),
           engine::Color::Rgb(0x3a3a3a, 0.f), 10, 0.6f, 3.f, 0.16f);
  }

  // Target points just inside the collider, on the faces the weapon sees.
  SceneNode& targets = root.CreateChild("TargetPoints");
  const float halfL = s.length * 0.5f;
  const Vec3 points[] = {{-s.width * 0.3f, 0.55f, -halfL + 0.06f},
                         {s.width * 0.3f, 0.55f, -halfL + 0.06f},
                         {0.f, height - 0.12f, s.cabinZ - s.cabinLength * 0.3f},
                         {-s.width * 0.5f + 0.06f, 0.6f, 0.2f}};
  for (size_t i = 0; i < std::size(points); ++i)
    enemy.decals.emplace_back(&Effect(targets, "Spark" + std::to_string(i), points[i], engine::Color::Rgb(0xfff4a0),
                                      engine::Color::Rgb(0xff6a00, 0.f), 14, 0.3f, 4.f, 0.12f));

  SceneNode& death = root.CreateChild("DeathEffects");
  auto& smoke = Effect(death, "Smoke", {0.f, height * 0.8f, 0.2f}, engine::Color(0.25f, 0.25f, 0.28f, 0.85f),
                       engine::Color(0.5f, 0.5f, 0.52f, 0.f), 0, 1.4f, 1.6f, 0.45f);
  smoke.loop = true;
  smoke.rate = 24.f;
  smoke.spread = 20.f;
  smoke.gravity = {0.f, 1.2f, 0.f};
  smoke.endSize = 1.1f;
  auto& fire = Effect(death, "Fire", {0.f, height * 0.6f, 0.6f}, engine::Color::Rgb(0xffd34d),
                      engine::Color::Rgb(0xff3b1a, 0.f), 30, 0.5f, 5.f, 0.35f);
  auto& debris = Effect(death, "Debris", {0.f, height * 0.5f, 0.f}, engine::Color::Rgb(s.paint), engine::Color::Rgb(0x222222, 0.f),
                        24, 0.9f, 6.f, 0.14f);
  for (engine::ParticleEffect* fx : {&smoke, &fire, &debris}) {
    // Shown (and so started) only when the enemy dies.
    fx->playOnCreate = true;
    fx->Node().SetActive(false);
    enemy.deathPSS.emplace_back(fx);
  }

  BuildHpBar(root, bar, height);
}

}  // namespace

void BuildEnemies(GameSceneContext& ctx) {
  SceneNode& node = ctx.scene.CreateNode("EnemySpawner", ctx.world);
  auto& spawner = node.AddComponent<Enemies::EnemySpawner>();
  spawner.spawnPoint = &Point(node, "SpawnPoint", kSpawnPoint);
  for (const EnemyKind& kind : Kinds())
    spawner.enemyPrefabs.emplace_back(kind.name, [kind](SceneNode& root) { BuildEnemy(root, kind); });
  ctx.enemySpawner = &spawner;
}

}  // namespace scenes
