// The player's car at the origin, facing +z: four bodies (one per car level, each bigger or
// sportier), two axles of cylinder wheels, the tapped exhaust effects, one weapon per weapon
// level on the roof, and the holder of the bullets.
//
//   PlayerCar   Player, WheelsView, CarUpgrade, box collider (Car layer)
//     Shadow    stays on the road when the car lifts
//     View      Player.view: lifted while tapping, swerved by Evade
//       Bodies/Body0..Body3   CarBodyMarker each; Body0 shown, the others hidden until the
//                             car levels switch them on
//       FrontAxle, RearAxle   WheelMarker each (see below), two wheels per axle
//       WeaponMount           WeaponUpgrade, box collider (Weapon layer)
//         Gun0..Gun4          Animator with the "Shoot" recoil; its child Turret carries
//                             the Weapon (its WeaponConfig is the level's record)
//       Effects               exhaust smoke and flames played while tapping
//     Levels    the car levels: one CarUpgradableMarker per body, children in level order
//
// Wheels turn about an axle, so a WheelMarker sits on each axle node: the car upgrade moves
// every "Left" wheel marker to the body's left wheel point and every "Right" one to the
// right point, so here "Left" is the front axle and the bodies' WheelPointLeft is where
// their front axle goes; WheelPointRight is the rear axle. (Two wheels per marker, each pair
// on a common axis, is what spinning a marker node about its own x needs.)
#include "engine/core/Scene.h"
#include "engine/physics/Collider.h"
#include "engine/view/Animator.h"
#include "engine/view/ParticleEffect.h"
#include "engine/view/SpriteRenderer.h"
#include "game/MuzzleFlash.h"
#include "game/PhysicsLayers.h"
#include "game/WheelMarker.h"
#include "game/WheelsView.h"
#include "game/player/Player.h"
#include "game/upgrades/CarBodyMarker.h"
#include "game/upgrades/CarUpgrade.h"
#include "game/upgrades/WeaponUpgrade.h"
#include "game/weapons/Bullet.h"
#include "game/weapons/BulletsHolder.h"
#include "game/weapons/Weapon.h"
#include "scenes/CarLevelsContent.h"
#include "scenes/GameConfigs.h"
#include "scenes/GameSceneContext.h"
#include "scenes/Layout.h"
#include "scenes/Shapes.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

namespace scenes {
namespace {

using engine::MeshShape;
using engine::SceneNode;
using engine::Vec3;
using shapes::CylinderX;
using shapes::CylinderZ;
using shapes::Look;
using shapes::Mesh;
using shapes::Point;
namespace Upgrades = Plugins::Code::User::Upgrades;
namespace Weapons = Plugins::Code::User::Weapons;

constexpr float kRoofY = 1.14f;  // every body's roof: the weapon mount sits here
constexpr uint32_t kGlass = 0x23324a;
constexpr uint32_t kTyre = 0x24242a;
constexpr uint32_t kChrome = 0xd5d8de;

struct BodyStyle {
  const char* name;
  uint32_t paint, trim;
  float width, length, chassisHeight;
  float axleZ;        // front axle at +axleZ, rear at -axleZ
  float lift;         // how high the body lifts the car while tapping
  bool spoiler, bumpers, stripes, skirts;
};

constexpr std::array<BodyStyle, 4> kBodies{{
    {"Compact", 0xe8413c, 0xffffff, 1.30f, 2.30f, 0.42f, 0.80f, 0.30f, false, false, false, false},
    {"Sport", 0xff8c1a, 0x26262b, 1.34f, 2.45f, 0.40f, 0.84f, 0.34f, true, false, true, false},
    {"Muscle", 0x2d6fe0, 0xf4f4f4, 1.40f, 2.60f, 0.46f, 0.90f, 0.38f, false, true, true, false},
    {"Racer", 0x8b3fd9, 0xf2c14e, 1.42f, 2.70f, 0.38f, 0.95f, 0.42f, true, true, true, true},
}};

SceneNode& BuildBody(SceneNode& bodies, const BodyStyle& s, int level) {
  SceneNode& body = bodies.CreateChild(std::string("Body") + std::to_string(level) + s.name);
  const float halfL = s.length * 0.5f;
  const float chassisY = 0.28f + s.chassisHeight * 0.5f;
  const float chassisTop = 0.28f + s.chassisHeight;
  Mesh(body, "Chassis", MeshShape::Box, {s.paint}, {0.f, chassisY, 0.f}, {s.width, s.chassisHeight, s.length});
  // The cabin always reaches the common roof height, so one weapon mount fits every body.
  const float cabinH = kRoofY - chassisTop;
  const float cabinY = chassisTop + cabinH * 0.5f;
  Mesh(body, "Cabin", MeshShape::Box, {s.paint}, {0.f, cabinY, -0.15f}, {s.width * 0.84f, cabinH, s.length * 0.48f});
  Mesh(body, "RearWindow", MeshShape::Box, {kGlass}, {0.f, cabinY + 0.02f, -0.15f - s.length * 0.24f - 0.005f},
       {s.width * 0.72f, cabinH * 0.7f, 0.02f});
  Mesh(body, "Windscreen", MeshShape::Box, {kGlass}, {0.f, cabinY + 0.02f, -0.15f + s.length * 0.24f + 0.005f},
       {s.width * 0.72f, cabinH * 0.7f, 0.02f});
  for (int side = -1; side <= 1; side += 2)
    Mesh(body, side < 0 ? "SideWindowL" : "SideWindowR", MeshShape::Box, {kGlass},
         {static_cast<float>(side) * (s.width * 0.42f + 0.005f), cabinY + 0.02f, -0.15f}, {0.02f, cabinH * 0.65f, s.length * 0.4f});
  // Lights: the camera sees the tail lights most.
  for (int side = -1; side <= 1; side += 2) {
    const float x = static_cast<float>(side) * s.width * 0.34f;
    Mesh(body, side < 0 ? "TailLightL" : "TailLightR", MeshShape::Box, {0xff2d3a, true}, {x, chassisY + 0.06f, -halfL - 0.01f},
         {0.26f, 0.1f, 0.03f});
    Mesh(body, side < 0 ? "HeadLightL" : "HeadLightR", MeshShape::Box, {0xfff5b8, true}, {x, chassisY + 0.06f, halfL + 0.01f},
         {0.24f, 0.1f, 0.03f});
  }
  if (s.stripes) {
    for (int side = -1; side <= 1; side += 2)
      Mesh(body, side < 0 ? "StripeL" : "StripeR", MeshShape::Box, {s.trim}, {static_cast<float>(side) * 0.14f, chassisTop + 0.005f, 0.f},
           {0.12f, 0.012f, s.length * 0.98f});
  }
  if (s.bumpers) {
    Mesh(body, "BumperRear", MeshShape::Box, {kChrome}, {0.f, 0.36f, -halfL - 0.06f}, {s.width * 1.02f, 0.14f, 0.14f});
    Mesh(body, "BumperFront", MeshShape::Box, {kChrome}, {0.f, 0.36f, halfL + 0.06f}, {s.width * 1.02f, 0.14f, 0.14f});
  }
  if (s.spoiler) {
    for (int side = -1; side <= 1; side += 2)
      Mesh(body, side < 0 ? "SpoilerPostL" : "SpoilerPostR", MeshShape::Box, {s.trim},
           {static_cast<float>(side) * s.width * 0.32f, chassisTop + 0.12f, -halfL + 0.18f}, {0.06f, 0.24f, 0.08f});
    Mesh(body, "SpoilerWing", MeshShape::Box, {s.trim}, {0.f, chassisTop + 0.26f, -halfL + 0.16f}, {s.width * 0.96f, 0.05f, 0.3f});
  }
  if (s.skirts) {
    for (int side = -1; side <= 1; side += 2)
      Mesh(body, side < 0 ? "SkirtL" : "SkirtR", MeshShape::Box, {s.trim}, {static_cast<float>(side) * (s.width * 0.5f + 0.01f), 0.33f, 0.f},
           {0.04f, 0.1f, s.length * 0.6f});
  }
  // Exhaust tips under the rear bumper, where the tapped smoke comes out.
  for (int side = -1; side <= 1; side += 2)
    CylinderZ(body, side < 0 ? "ExhaustTipL" : "ExhaustTipR", {kChrome}, {static_cast<float>(side) * 0.36f, 0.3f, -halfL - 0.05f},
              0.1f, 0.16f);

  auto& marker = body.AddComponent<Upgrades::CarBodyMarker>();
  marker.wheelPointLeft = &Point(body, "WheelPointLeft", {0.f, 0.28f, s.axleZ});
  marker.wheelPointRight = &Point(body, "WheelPointRight", {0.f, 0.28f, -s.axleZ});
  marker.flyOnTap = true;
  marker.flyOffset = {0.f, s.lift, 0.f};
  marker.flyTime = 0.22f;
  marker.flyEase = engine::EaseKind::OutBack;
  return body;
}

void BuildAxle(SceneNode& view, const char* name, Plugins::Code::WheelMarker::WheelOrder order, float z) {
  SceneNode& axle = Point(view, name, {0.f, 0.28f, z});
  axle.AddComponent<Plugins::Code::WheelMarker>(order);
  for (int side = -1; side <= 1; side += 2) {
    SceneNode& wheel = Point(axle, side < 0 ? "WheelL" : "WheelR", {static_cast<float>(side) * 0.66f, 0.f, 0.f});
    CylinderX(wheel, "Tyre", {kTyre}, Vec3(0.f), 0.56f, 0.26f);
    CylinderX(wheel, "Hub", {kChrome}, {static_cast<float>(side) * 0.02f, 0.f, 0.f}, 0.3f, 0.27f);
    // A bar across the hub, so the spin reads.
    Mesh(wheel, "Spoke", MeshShape::Box, {0x8a8f99}, {static_cast<float>(side) * 0.03f, 0.f, 0.f}, {0.27f, 0.34f, 0.07f});
  }
}

engine::ParticleEffect& AddEffect(SceneNode& parent, const char* name, Vec3 at, engine::Color start, engine::Color end,
                                  float size, float lifetime, float speed, float rate) {
  // Emitted along the node's up axis: turned to blow backwards.
  SceneNode& node = Point(parent, name, at);
  node.SetLocalEulerAngles({-90.f, 0.f, 0.f});
  auto& fx = node.AddComponent<engine::ParticleEffect>();
  fx.startColor = start;
  fx.endColor = end;
  fx.startSize = size;
  fx.endSize = size * 2.2f;
  fx.lifetime = lifetime;
  fx.speed = speed;
  fx.spread = 18.f;
  fx.gravity = {0.f, 0.6f, 0.f};
  fx.rate = rate;
  fx.burst = 0;
  fx.loop = true;
  return fx;
}

// --- weapons -----------------------------------------------------------------------------

struct GunParts {
  Vec3 muzzle;  // local position of the barrel tip on the turret
};

GunParts Stubby(SceneNode& t) {
  Mesh(t, "Base", MeshShape::Cylinder, {0x6b7280}, {0.f, 0.06f, 0.f}, {0.5f, 0.12f, 0.5f});
  Mesh(t, "Body", MeshShape::Box, {0x6f8f3a}, {0.f, 0.24f, 0.f}, {0.34f, 0.24f, 0.4f});
  CylinderZ(t, "Barrel", {0x3a3f47}, {0.f, 0.26f, 0.36f}, 0.17f, 0.36f);
  return {{0.f, 0.26f, 0.56f}};
}

GunParts Twin(SceneNode& t) {
  Mesh(t, "Base", MeshShape::Cylinder, {0x6b7280}, {0.f, 0.06f, 0.f}, {0.56f, 0.12f, 0.56f});
  Mesh(t, "Body", MeshShape::Box, {0x3b82f6}, {0.f, 0.25f, 0.f}, {0.48f, 0.26f, 0.44f});
  for (int side = -1; side <= 1; side += 2)
    CylinderZ(t, side < 0 ? "BarrelL" : "BarrelR", {0x2a2e36}, {static_cast<float>(side) * 0.11f, 0.27f, 0.5f}, 0.1f, 0.62f);
  return {{0.f, 0.27f, 0.82f}};
}

GunParts Cannon(SceneNode& t) {
  Mesh(t, "Base", MeshShape::Cylinder, {0x55565c}, {0.f, 0.07f, 0.f}, {0.64f, 0.14f, 0.64f});
  Mesh(t, "Dome", MeshShape::Sphere, {0xa3323a}, {0.f, 0.3f, 0.f}, {0.56f, 0.46f, 0.6f});
  CylinderZ(t, "Barrel", {0x2f3138}, {0.f, 0.32f, 0.62f}, 0.2f, 0.9f);
  CylinderZ(t, "MuzzleBrake", {0x2f3138}, {0.f, 0.32f, 1.06f}, 0.3f, 0.14f);
  return {{0.f, 0.32f, 1.14f}};
}

GunParts Gatling(SceneNode& t) {
  Mesh(t, "Base", MeshShape::Cylinder, {0x55565c}, {0.f, 0.07f, 0.f}, {0.6f, 0.14f, 0.6f});
  Mesh(t, "Body", MeshShape::Box, {0xf08c28}, {0.f, 0.3f, -0.02f}, {0.5f, 0.32f, 0.5f});
  for (int i = 0; i < 6; ++i) {
    const float a = static_cast<float>(i) * 60.f * engine::kDegToRad;
    CylinderZ(t, "Barrel" + std::to_string(i), {0x2a2e36}, {0.1f * std::cos(a), 0.32f + 0.1f * std::sin(a), 0.58f}, 0.07f, 0.8f);
  }
  CylinderZ(t, "Ring", {0x8a8f99}, {0.f, 0.32f, 0.86f}, 0.3f, 0.06f);
  return {{0.f, 0.32f, 1.0f}};
}

GunParts RocketPod(SceneNode& t) {
  Mesh(t, "Base", MeshShape::Cylinder, {0x55565c}, {0.f, 0.07f, 0.f}, {0.7f, 0.14f, 0.7f});
  Mesh(t, "Pod", MeshShape::Box, {0x6d3fc0}, {0.f, 0.38f, 0.05f}, {0.72f, 0.44f, 0.64f});
  Mesh(t, "Trim", MeshShape::Box, {0xf2c14e}, {0.f, 0.61f, 0.05f}, {0.74f, 0.04f, 0.66f});
  for (int i = 0; i < 4; ++i) {
    const float x = (i % 2 == 0 ? -1.f : 1.f) * 0.16f;
    const float y = 0.38f + (i < 2 ? 0.1f : -0.1f);
    CylinderZ(t, "Tube" + std::to_string(i), {0x22232a}, {x, y, 0.42f}, 0.16f, 0.12f);
    Mesh(t, "Warhead" + std::to_string(i), MeshShape::Sphere, {0xff3b30, true}, {x, y, 0.47f}, {0.1f, 0.1f, 0.06f});
  }
  return {{0.f, 0.38f, 0.55f}};
}

using GunBuilder = GunParts (*)(SceneNode&);
constexpr std::array<GunBuilder, 5> kGuns{Stubby, Twin, Cannon, Gatling, RocketPod};
constexpr std::array<const char*, 5> kGunNames{"Stubby", "Twin", "Cannon", "Gatling", "RocketPod"};

engine::ObjectTemplate BulletTemplate() {
  return engine::ObjectTemplate("Bullet", [](SceneNode& root) {
    root.SetLayer(Plugins::Code::PhysicsLayers::Bullet);
    Mesh(root, "Core", MeshShape::Sphere, {0xfff27a, true}, Vec3(0.f), Vec3(0.2f));
    auto& glow = root.AddComponent<engine::SpriteRenderer>();
    glow.color = engine::Color::Rgb(0xffc83d, 0.7f);
    glow.size = {0.55f, 0.55f};
    glow.shape = engine::SpriteShape::Disc;
    root.AddComponent<engine::SphereCollider>(0.14f);
    root.AddComponent<Weapons::Bullet>().speed = 22.f;
  });
}

void BuildWeapon(SceneNode& mount, const Weapons::WeaponConfig& config, const engine::ObjectTemplate& bullet) {
  const int style = std::clamp(config.Level(), 0, static_cast<int>(kGuns.size()) - 1);
  SceneNode& gun = mount.CreateChild("Gun" + std::to_string(config.Level()) + kGunNames[static_cast<size_t>(style)]);
  auto& animator = gun.AddComponent<engine::Animator>();
  animator.clips["Shoot"] = engine::Animator::PunchClip{{0.f, 0.f, -0.12f}, {0.05f, 0.05f, 0.05f}, 0.12f};

  SceneNode& turret = gun.CreateChild("Turret");
  const GunParts parts = kGuns[static_cast<size_t>(style)](turret);
  auto& weapon = turret.AddComponent<Weapons::Weapon>();
  weapon.weaponConfig = &config;
  weapon.bulletPrefab = bullet;
  weapon.bulletSpawnPoint = &Point(turret, "BulletSpawn", parts.muzzle + Vec3(0.f, 0.f, 0.05f));

  SceneNode& flashNode = Point(turret, "MuzzleFlash", parts.muzzle + Vec3(0.f, 0.f, 0.08f));
  auto& star = flashNode.AddComponent<engine::SpriteRenderer>();
  star.color = engine::Color::Rgb(0xffd34d);
  star.size = engine::Vec2(0.5f + 0.08f * static_cast<float>(style));
  star.shape = engine::SpriteShape::Star;
  SceneNode& core = Point(flashNode, "Core", Vec3(0.f));
  auto& disc = core.AddComponent<engine::SpriteRenderer>();
  disc.color = engine::Color::Rgb(0xffffff);
  disc.size = engine::Vec2(0.24f);
  disc.shape = engine::SpriteShape::Disc;
  auto& flash = flashNode.AddComponent<Plugins::Code::MuzzleFlash>();
  flash.time = 0.08f;
  weapon.muzzleFlash = &flash;
}

}  // namespace

void BuildCar(GameSceneContext& ctx) {
  SceneNode& car = ctx.scene.CreateNode("PlayerCar", ctx.world);
  car.SetPosition(layout::kCarPosition);
  car.SetLayer(Plugins::Code::PhysicsLayers::Car);
  auto& carCollider = car.AddComponent<engine::BoxCollider>(Vec3(1.6f, kRoofY, 2.8f));
  carCollider.center = {0.f, kRoofY * 0.5f, 0.f};

  auto& shadow = Mesh(car, "Shadow", MeshShape::Quad, {0x101010, true}, {0.f, 0.012f, 0.f}, {1.7f, 1.f, 2.9f});
  shadow.GetComponent<engine::MeshRenderer>()->color.a = 0.35f;

  SceneNode& view = car.CreateChild("View");
  SceneNode& bodiesNode = view.CreateChild("Bodies");
  std::array<SceneNode*, 4> bodies{};
  for (size_t i = 0; i < kBodies.size(); ++i) {
    bodies[i] = &BuildBody(bodiesNode, kBodies[i], static_cast<int>(i));
    bodies[i]->SetActive(i == 0);
  }
  BuildAxle(view, "FrontAxle", Plugins::Code::WheelMarker::WheelOrder::Left, kBodies[0].axleZ);
  BuildAxle(view, "RearAxle", Plugins::Code::WheelMarker::WheelOrder::Right, -kBodies[0].axleZ);

  SceneNode& mount = Point(view, "WeaponMount", {0.f, kRoofY, -0.15f});
  mount.SetLayer(Plugins::Code::PhysicsLayers::Weapon);
  auto& mountCollider = mount.AddComponent<engine::BoxCollider>(Vec3(1.f, 0.7f, 1.4f));
  mountCollider.center = {0.f, 0.35f, 0.3f};
  mount.AddComponent<Upgrades::WeaponUpgrade>();
  const engine::ObjectTemplate bullet = BulletTemplate();
  for (const auto& config : ctx.configs.weapons) BuildWeapon(mount, config, bullet);

  SceneNode& effects = view.CreateChild("Effects");
  auto& player = car.AddComponent<Plugins::Code::User::Player>();
  const float rear = -kBodies[0].length * 0.5f - 0.12f;
  for (int side = -1; side <= 1; side += 2) {
    const float x = static_cast<float>(side) * 0.36f;
    player.tappedParticlesSystems.emplace_back(&AddEffect(effects, side < 0 ? "SmokeL" : "SmokeR", {x, 0.3f, rear},
                                                          engine::Color(0.92f, 0.92f, 0.95f, 0.7f),
                                                          engine::Color(0.8f, 0.8f, 0.85f, 0.f), 0.18f, 0.5f, 2.4f, 36.f));
    player.tappedParticlesSystems.emplace_back(&AddEffect(effects, side < 0 ? "FlameL" : "FlameR", {x, 0.3f, rear},
                                                          engine::Color::Rgb(0xffe066), engine::Color::Rgb(0xff4d1a, 0.f),
                                                          0.12f, 0.14f, 3.5f, 50.f));
  }
  player.view = &view;
  player.evadeEase = engine::EaseKind::OutBack;
  car.AddComponent<Plugins::Code::WheelsView>();
  car.AddComponent<Upgrades::CarUpgrade>();

  // One CarUpgradableMarker per body, in level order (scenes/CarLevelsContent.cpp).
  BuildCarLevelMarkers(car.CreateChild("Levels"), bodies);

  SceneNode& bullets = ctx.scene.CreateNode("Bullets", ctx.world);
  ctx.bulletsHolder = &bullets.AddComponent<Weapons::BulletsHolder>();
  ctx.player = &player;
}

}  // namespace scenes
