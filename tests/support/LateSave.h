// A saved game from deep into play, made up instead of played: the weapon and the car at
// their highest levels, a board of distinct levels from the top down and a box of many
// entries. The shape of the game (board size, detail, weapon and car levels) is read from the
// built scene, so the record follows the content as it grows. Header-only: the tests and the
// benchmarks both start late games from it.
#pragma once

#include "engine/core/Scene.h"
#include "engine/platform/PreferenceStore.h"
#include "game/merge/DetailGrid.h"
#include "game/storage/PlayerData.h"
#include "game/storage/PlayerStorageObject.h"
#include "game/upgrades/CarUpgradableMarker.h"
#include "game/weapons/Weapon.h"
#include "persistent_storage/JsonCodec.h"
#include "scenes/GameScene.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace testing_support {

struct GameShape {
  int sizeX = 0;
  int sizeZ = 0;
  int detailMaxLevel = 0;
  int weaponTop = 0;
  int carTop = 0;
};

// Builds the game scene once on a store in memory and reads its shape.
inline GameShape ReadGameShape(const std::filesystem::path& assetsDir) {
  engine::Scene scene;
  scenes::GameSceneOptions options;
  options.assetsDir = assetsDir;
  scenes::BuildGameScene(scene, options);
  GameShape shape;
  if (auto* grid = scene.FindComponent<Plugins::Code::Merge::DetailGrid>()) {
    shape.sizeX = grid->size.x;
    shape.sizeZ = grid->size.y;
    shape.detailMaxLevel = grid->MaxLevel();
  }
  for (auto* weapon : scene.FindComponents<Plugins::Code::User::Weapons::Weapon>())
    shape.weaponTop = std::max(shape.weaponTop, weapon->Level());
  for (auto* marker : scene.FindComponents<Plugins::Code::User::Upgrades::CarUpgradableMarker>())
    shape.carTop = std::max(shape.carTop, marker->Level);
  return shape;
}

struct LateSaveOptions {
  // Entries in the box, of levels drawn from [0, boxTopLevel] (mostly the lowest, as a jam
  // leaves them).
  int boxEntries = 10000;
  int boxTopLevel = 2;
  // Cells of the board left free (the others hold distinct levels, the highest first).
  int freeCells = 1;
  uint32_t seed = 5;
  // The weapon's and the car's levels (nullopt: their highest) and the kills so far.
  std::optional<int> weapon;
  std::optional<int> car;
  int enemyKilled = 4000;
};

inline Plugins::Code::User::PlayerData LateRecord(const GameShape& shape, const LateSaveOptions& o = {}) {
  Plugins::Code::User::PlayerData d;
  d.WeaponLevel = o.weapon.value_or(shape.weaponTop);
  d.CarLevel = o.car.value_or(shape.carTop);
  d.Money = 250000.f;
  d.CurrentDetailPrice = 60010;
  d.IncomeMultiplier = 101.f;
  d.FireRateMultiplier = 81.f;
  d.EnemyKilled = o.enemyKilled;
  d.LastEnemyOrder = 3;
  d.Details.emplace();
  const int cells = shape.sizeX * shape.sizeZ;
  int slot = 0;
  for (int x = 0; x < shape.sizeX; ++x)
    for (int z = 0; z < shape.sizeZ; ++z, ++slot) {
      Plugins::Code::User::PlayerData::SlotData cell;
      cell.GridPosition = {x, 0, z};
      const int level = shape.detailMaxLevel - slot;
      if (slot < cells - o.freeCells && level >= 0) cell.DetailLevel = level;
      d.Details->push_back(cell);
    }
  d.DetailsInTrash.emplace();
  std::mt19937 random(o.seed);
  std::uniform_int_distribution<int> pick(0, 2 * (o.boxTopLevel + 1) - 1);
  for (int i = 0; i < o.boxEntries; ++i) {
    const int drawn = pick(random);  // the lower half of the draws all give level 0
    d.DetailsInTrash->push_back(std::max(0, drawn - o.boxTopLevel - 1));
  }
  d.TapWasShown = d.DetailMergeTutorialWasShown = d.WeaponMergeTutorialWasShown = d.BoxTutorialWasShown = true;
  return d;
}

inline std::string RecordText(const Plugins::Code::User::PlayerData& record) { return PersistentStorage::ToJson(record); }

// Writes the record into the store at `savePath` (created when missing) and commits it.
inline void WriteRecord(const std::filesystem::path& savePath, const Plugins::Code::User::PlayerData& record) {
  auto store = engine::PreferenceStore::Open(savePath);
  store->SetString(Plugins::Code::StorageObjects::PlayerStorageObject::kPrefKey, RecordText(record));
  store->Flush();
}

}  // namespace testing_support
