// assets/content/Weapons.json: the look of every weapon level on the car's roof and of its
// bullet. The numbers of each level (bursts, damage, money) are its WeaponConfig record in
// assets/config/WeaponConfig.json; every config level has one model here and every model a
// config.
//
//   {"models": [{"level": 0, "name": "Stubby", "muzzle": [0, 0.26, 0.56], "flashSize": 0.5,
//                "parts": [...]}], "bullet": {...}, "recoil": {...}, "muzzleFlash": {...}}
#pragma once

#include "persistent_storage/Members.h"
#include "scenes/content/PartData.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace scenes::content {

// The shot's recoil: the gun punches back by `position`, swells by `scale`, and eases back.
struct RecoilData {
  Xyz position{0.f, 0.f, -0.15f};
  Xyz scale;
  float duration = 0.12f;

  static constexpr auto Members() {
    using PersistentStorage::Member;
    return PersistentStorage::MemberList(Member("position", &RecoilData::position), Member("scale", &RecoilData::scale),
                                         Member("duration", &RecoilData::duration).Within(0, 10));
  }
};

// A flat camera-facing sprite in the world.
struct SpriteData {
  Rgba color;
  float size = 1.f;  // world units across
  engine::SpriteShape shape = engine::SpriteShape::Disc;

  static constexpr auto Members() {
    using PersistentStorage::Member;
    return PersistentStorage::MemberList(Member("color", &SpriteData::color), Member("size", &SpriteData::size).Within(0, 100),
                                         Member("shape", &SpriteData::shape));
  }
};

// The flash at the muzzle: a sprite of each model's flashSize with a core sprite over it.
struct MuzzleFlashData {
  Xyz offset;        // from the model's muzzle
  float time = 0.f;  // one flash, half fading in and half out, seconds
  Rgba color;
  engine::SpriteShape shape = engine::SpriteShape::Star;
  std::optional<SpriteData> core;

  static constexpr auto Members() {
    using PersistentStorage::Member;
    return PersistentStorage::MemberList(Member("offset", &MuzzleFlashData::offset), Member("time", &MuzzleFlashData::time).Within(0, 10),
                                         Member("color", &MuzzleFlashData::color), Member("shape", &MuzzleFlashData::shape),
                                         Member("core", &MuzzleFlashData::core));
  }
};

struct BulletData {
  float speed = 5.f;     // units per second
  float radius = 0.14f;  // of the sphere that hits
  std::optional<SpriteData> glow;
  std::vector<PartData> parts;

  static constexpr auto Members() {
    using PersistentStorage::Member;
    return PersistentStorage::MemberList(Member("speed", &BulletData::speed).Within(0.01, 10000), Member("radius", &BulletData::radius).Within(0.001, 100),
                                         Member("glow", &BulletData::glow), Member("parts", &BulletData::parts));
  }
};

struct WeaponModelData {
  int32_t level = 0;  // the WeaponConfig level this model shows
  std::string name;
  Xyz muzzle;  // the barrel's tip: bullets and the flash start here
  float flashSize = 0.5f;
  std::optional<RecoilData> recoil;  // none: the file's recoil
  std::optional<Rgba> color;         // of parts without their own
  std::vector<PartData> parts;

  static constexpr auto Members() {
    using PersistentStorage::Member;
    return PersistentStorage::MemberList(Member("level", &WeaponModelData::level).Within(0, 10000), Member("name", &WeaponModelData::name),
                                         Member("muzzle", &WeaponModelData::muzzle),
                                         Member("flashSize", &WeaponModelData::flashSize).Within(0, 100),
                                         Member("recoil", &WeaponModelData::recoil), Member("color", &WeaponModelData::color),
                                         Member("parts", &WeaponModelData::parts));
  }
};

struct WeaponsData {
  static constexpr std::string_view kFileName = "Weapons";
  BulletData bullet;
  Xyz bulletSpawnOffset;  // from the muzzle: where a new bullet appears
  RecoilData recoil;
  MuzzleFlashData muzzleFlash;
  std::vector<WeaponModelData> models;

  static constexpr auto Members() {
    using PersistentStorage::Member;
    return PersistentStorage::MemberList(Member("bullet", &WeaponsData::bullet),
                                         Member("bulletSpawnOffset", &WeaponsData::bulletSpawnOffset),
                                         Member("recoil", &WeaponsData::recoil),
                                         Member("muzzleFlash", &WeaponsData::muzzleFlash),
                                         Member("models", &WeaponsData::models));
  }
};

}  // namespace scenes::content
