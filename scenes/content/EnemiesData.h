// assets/content/Enemies.json: the enemy templates and where they come from. A template is a
// car that the spawner brings in the ascending order of `order`, with `hp` hit points before
// the bonus for kills so far, its body, the parts that tear off as its hit points fall, the
// points the weapon aims at and the effects of its death. Tiers say which templates come
// when: each from a kill count on, in place of the tier before.
//
//   "templates": [{"name": "Sedan", "order": 1, "hp": 20, "deathMoneyBonus": 5, ...,
//                  "parts": [{"name": "RearBumper", "hpPercent": 0.6, "debris": {...}, ...}]}]
#pragma once

#include "persistent_storage/Members.h"
#include "scenes/content/EffectData.h"
#include "scenes/content/PartData.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace scenes::content {

// A piece that tears off when the enemy's share of hit points falls to `hpPercent`.
struct DetachablePartData {
  std::string name;
  engine::MeshShape shape = engine::MeshShape::Box;
  std::optional<Rgba> color;  // none: the enemy's colour
  Xyz position;
  Xyz rotation;
  Xyz size{1.f};
  float hpPercent = 0.f;  // 0 to 1
  EffectData debris;      // played as it tears off; at the part's position unless set

  static constexpr auto Members() {
    using PersistentStorage::Member;
    return PersistentStorage::MemberList(Member("name", &DetachablePartData::name), Member("shape", &DetachablePartData::shape),
                                         Member("color", &DetachablePartData::color),
                                         Member("position", &DetachablePartData::position),
                                         Member("rotation", &DetachablePartData::rotation),
                                         Member("size", &DetachablePartData::size),
                                         Member("hpPercent", &DetachablePartData::hpPercent).Within(0, 1),
                                         Member("debris", &DetachablePartData::debris));
  }
};

struct EnemyTemplateData {
  std::string name;
  int32_t order = 0;
  float hp = 0.f;
  int32_t deathMoneyBonus = 0;
  Rgba color;              // of parts without their own
  ColliderData collider;   // what the bullets hit
  std::vector<PartData> body;
  std::vector<DetachablePartData> parts;
  std::vector<EffectData> targetPoints;  // where bullets aim; the effect plays on a hit
  std::vector<EffectData> deathEffects;  // shown when it dies
  float hpBarHeight = 0.f;               // of the hit-point bar above it

  static constexpr auto Members() {
    using PersistentStorage::Member;
    return PersistentStorage::MemberList(
        Member("name", &EnemyTemplateData::name), Member("order", &EnemyTemplateData::order).Within(-1000000, 1000000),
        Member("hp", &EnemyTemplateData::hp).Within(0.001, 1e9), Member("deathMoneyBonus", &EnemyTemplateData::deathMoneyBonus).Within(0, 1000000),
        Member("color", &EnemyTemplateData::color), Member("collider", &EnemyTemplateData::collider),
        Member("body", &EnemyTemplateData::body), Member("parts", &EnemyTemplateData::parts),
        Member("targetPoints", &EnemyTemplateData::targetPoints), Member("deathEffects", &EnemyTemplateData::deathEffects),
        Member("hpBarHeight", &EnemyTemplateData::hpBarHeight).Within(0, 100));
  }
};

// The templates that come once `fromKills` enemies have been killed, replacing those of the
// tier before from the next cycle of the sequence on.
struct EnemyTierData {
  std::string name;
  int32_t fromKills = 0;
  std::vector<std::string> templates;  // names of templates

  static constexpr auto Members() {
    using PersistentStorage::Member;
    return PersistentStorage::MemberList(Member("name", &EnemyTierData::name), Member("fromKills", &EnemyTierData::fromKills).Within(0, 1000000000),
                                         Member("templates", &EnemyTierData::templates));
  }
};

struct EnemiesData {
  static constexpr std::string_view kFileName = "Enemies";
  Xyz spawnPoint;  // where enemies appear and drive back to
  std::vector<EffectData> effects;  // presets
  // In ascending fromKills, the first from 0; none: every template, always.
  std::vector<EnemyTierData> tiers;
  std::vector<EnemyTemplateData> templates;

  static constexpr auto Members() {
    using PersistentStorage::Member;
    return PersistentStorage::MemberList(Member("spawnPoint", &EnemiesData::spawnPoint),
                                         Member("effects", &EnemiesData::effects), Member("tiers", &EnemiesData::tiers),
                                         Member("templates", &EnemiesData::templates));
  }
};

}  // namespace scenes::content
