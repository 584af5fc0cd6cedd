// The player's car at the origin, facing +z, built from assets/content/Car.json (bodies,
// stages, axles, the tapped exhaust effects) and assets/content/Weapons.json (one weapon per
// weapon level on the roof, and the bullet).
//
//   PlayerCar   Player, WheelsView, CarUpgrade, WorkshopProgress, box collider (Car layer)
//     Shadow    the car's own parts: they stay on the road when the car lifts
//     View      Player.view: lifted while tapping, swerved by Evade
//       Bodies/Body0..   CarBodyMarker each; the first shown, the others hidden until the
//                        car stages switch them on
//       <axles>          WheelMarker each (see below), their wheels as children
//       WeaponMount      WeaponUpgrade, box collider (Weapon layer)
//         Gun<level>..   Animator with the "Shoot" recoil; its child Turret carries the
//                        Weapon (its WeaponConfig is the level's record)
//       Effects          exhaust played while tapping
//     Levels    the car stages: one CarUpgradableMarker each, children in level order
//
// Wheels turn about an axle, so a WheelMarker sits on each axle node: the car upgrade moves
// every "Left" wheel marker to the body's left wheel point and every "Right" one to the
// right point, so the authored "Left" axle is the front one and the bodies' WheelPointLeft is
// where their front axle goes; WheelPointRight is the rear axle. (Two wheels per marker, each
// pair on a common axis, is what spinning a marker node about its own x needs.)
#include "engine/core/Scene.h"
#include "engine/physics/Collider.h"
#include "engine/view/Animator.h"
#include "engine/view/ParticleEffect.h"
#include "engine/view/SpriteRenderer.h"
#include "game/WheelsView.h"
#include "game/base/PhysicsLayers.h"
#include "game/car/CarBodyMarker.h"
#include "game/ui/CarPaintView.h"
#include "game/car/Player.h"
#include "game/car/WheelMarker.h"
#include "game/upgrades/CarUpgrade.h"
#include "game/upgrades/WeaponUpgrade.h"
#include "game/upgrades/WorkshopProgress.h"
#include "game/weapons/Bullet.h"
#include "game/weapons/BulletsHolder.h"
#include "game/weapons/MuzzleFlash.h"
#include "game/weapons/Weapon.h"
#include "scenes/CarLevelsContent.h"
#include "scenes/GameConfigs.h"
#include "scenes/GameSceneContext.h"
#include "scenes/Layout.h"
#include "scenes/Shapes.h"
#include "scenes/content/ModelBuilder.h"

#include <map>
#include <string>

namespace scenes {
namespace {

using engine::SceneNode;
using engine::Vec3;
using shapes::Point;
namespace Upgrades = Plugins::Code::User::Upgrades;
namespace Weapons = Plugins::Code::User::Weapons;

const engine::Color kWhite = engine::Color::Rgb(0xffffff);

SceneNode& BuildBody(SceneNode& bodies, const content::CarBodyData& data, size_t level) {
  SceneNode& body = bodies.CreateChild("Body" + std::to_string(level) + data.name);
  content::BuildParts(body, data.parts, data.color);
  auto& marker = body.AddComponent<Upgrades::CarBodyMarker>();
  marker.wheelPointLeft = &Point(body, "WheelPointLeft", data.wheelPointLeft);
  marker.wheelPointRight = &Point(body, "WheelPointRight", data.wheelPointRight);
  marker.flyOnTap = data.flyOnTap;
  marker.flyOffset = data.flyOffset;
  marker.flyTime = data.flyTime;
  marker.flyEase = data.flyEase;
  return body;
}

void AddSprite(SceneNode& node, const content::SpriteData& data) {
  auto& sprite = node.AddComponent<engine::SpriteRenderer>();
  sprite.color = data.color;
  sprite.size = engine::Vec2(data.size);
  sprite.shape = data.shape;
}

engine::ObjectTemplate BulletTemplate(const content::BulletData& data) {
  return engine::ObjectTemplate("Bullet", [&data](SceneNode& root) {
    root.SetLayer(Plugins::Code::PhysicsLayers::Bullet);
    content::BuildParts(root, data.parts, kWhite);
    if (data.glow) AddSprite(root, *data.glow);
    root.AddComponent<engine::SphereCollider>(data.radius);
    root.AddComponent<Weapons::Bullet>().speed = data.speed;
  });
}

void BuildWeapon(SceneNode& mount, const Weapons::WeaponConfig& config, const content::WeaponModelData& model,
                 const content::WeaponsData& weapons, const engine::ObjectTemplate& bullet) {
  SceneNode& gun = mount.CreateChild("Gun" + std::to_string(config.Level()) + model.name);
  const content::RecoilData& recoil = model.recoil ? *model.recoil : weapons.recoil;
  auto& animator = gun.AddComponent<engine::Animator>();
  animator.clips["Shoot"] = engine::Animator::PunchClip{recoil.position, recoil.scale, recoil.duration};

  SceneNode& turret = gun.CreateChild("Turret");
  content::BuildParts(turret, model.parts, model.color.value_or(content::Rgba(kWhite)));
  auto& weapon = turret.AddComponent<Weapons::Weapon>();
  weapon.weaponConfig = &config;
  weapon.bulletPrefab = bullet;
  weapon.bulletSpawnPoint = &Point(turret, "BulletSpawn", model.muzzle + weapons.bulletSpawnOffset);

  const content::MuzzleFlashData& flashData = weapons.muzzleFlash;
  SceneNode& flashNode = Point(turret, "MuzzleFlash", model.muzzle + flashData.offset);
  AddSprite(flashNode, {flashData.color, model.flashSize, flashData.shape});
  if (flashData.core) AddSprite(Point(flashNode, "Core", Vec3(0.f)), *flashData.core);
  auto& flash = flashNode.AddComponent<Plugins::Code::MuzzleFlash>();
  flash.time = flashData.time;
  weapon.muzzleFlash = &flash;
}

const content::WeaponModelData& ModelOf(const content::WeaponsData& weapons, int level) {
  for (const auto& model : weapons.models)
    if (model.level == level) return model;
  // The content checks match every weapon level with a model before anything is built.
  throw std::logic_error("no weapon model of level " + std::to_string(level));
}

}  // namespace

void BuildCar(GameSceneContext& ctx) {
  const content::CarData& data = ctx.configs.content.car;
  const content::WeaponsData& weapons = ctx.configs.content.weapons;
  SceneNode& car = ctx.scene.CreateNode("PlayerCar", ctx.world);
  car.SetPosition(layout::kCarPosition);
  car.SetLayer(Plugins::Code::PhysicsLayers::Car);
  content::AddBoxCollider(car, data.collider);
  content::BuildParts(car, data.parts, kWhite);

  SceneNode& view = car.CreateChild("View");
  SceneNode& bodiesNode = view.CreateChild("Bodies");
  std::map<std::string, SceneNode*> bodies;
  for (size_t i = 0; i < data.bodies.size(); ++i) {
    SceneNode& body = BuildBody(bodiesNode, data.bodies[i], i);
    body.SetActive(i == 0);
    bodies[data.bodies[i].name] = &body;
  }
  for (const content::AxleData& axle : data.axles) {
    SceneNode& node = Point(view, axle.name, axle.position);
    node.AddComponent<Plugins::Code::WheelMarker>(axle.side);
    content::BuildParts(node, axle.parts, kWhite);
  }

  SceneNode& mount = Point(view, "WeaponMount", data.weaponMount.position);
  mount.SetLayer(Plugins::Code::PhysicsLayers::Weapon);
  content::AddBoxCollider(mount, data.weaponMount.collider);
  auto& weaponUpgrade = mount.AddComponent<Upgrades::WeaponUpgrade>();
  const engine::ObjectTemplate bullet = BulletTemplate(weapons.bullet);
  for (const auto& config : ctx.configs.weapons) BuildWeapon(mount, config, ModelOf(weapons, config.Level()), weapons, bullet);

  SceneNode& effects = view.CreateChild("Effects");
  auto& player = car.AddComponent<Plugins::Code::User::Player>();
  for (const content::EffectData& effect : data.tappedEffects)
    player.tappedParticlesSystems.emplace_back(&content::BuildEffect(effects, effect, {}));
  player.view = &view;
  player.evadeEase = engine::EaseKind::OutBack;
  car.AddComponent<Plugins::Code::WheelsView>();
  auto& carUpgrade = car.AddComponent<Upgrades::CarUpgrade>();
  auto& progress = car.AddComponent<Upgrades::WorkshopProgress>();
  progress.weapon = &weaponUpgrade;
  progress.car = &carUpgrade;
  ctx.installer.workshopProgress = progress;

  // Each round from the second on paints what takes a body's own colour (the rebuild loop).
  auto& paint = car.AddComponent<Plugins::Code::UI::CarPaintView>();
  for (size_t i = 0; i < data.bodies.size(); ++i)
    paint.bodies.push_back({bodies[data.bodies[i].name], data.bodies[i].color});
  for (const auto& colour : ctx.configs.celebrations.rebuild.paints) paint.paints.push_back(colour);

  // One CarUpgradableMarker per stage, in level order (scenes/CarLevelsContent.cpp).
  BuildCarLevelMarkers(car.CreateChild("Levels"), data.stages, bodies);

  SceneNode& bullets = ctx.scene.CreateNode("Bullets", ctx.world);
  ctx.installer.bulletsHolder = bullets.AddComponent<Weapons::BulletsHolder>();
  ctx.installer.player = player;
}

}  // namespace scenes
