// The authored content of the game scene, read from <assets>/content at start-up and checked
// before anything is built: detail levels, weapon models, the car, the enemies and the road.
// Scene builders turn it into nodes; the numbers a designer tunes live only here.
#pragma once

#include "engine/ui/SpriteAsset.h"
#include "game/weapons/WeaponConfig.h"
#include "scenes/content/CarData.h"
#include "scenes/content/DetailsData.h"
#include "scenes/content/EnemiesData.h"
#include "scenes/content/RoadData.h"
#include "scenes/content/WeaponsData.h"

#include <filesystem>
#include <string_view>
#include <vector>

namespace scenes::content {

struct GameContent {
  DetailsData details;
  WeaponsData weapons;
  CarData car;
  EnemiesData enemies;
  RoadData road;
  // The box panel's picture of each detail level, made once here: entries point at them for
  // as long as the scene that owns this content.
  std::vector<engine::SpriteAsset> detailPictures;

  // Reads and checks every file; `weaponConfigs` are the weapon levels the models must match.
  // Throws PersistentStorage::ConfigError naming the file, the entry and the member at fault.
  // Across the files, since a detail's level is what it upgrades to: as many car stages as
  // detail levels, and no more weapon levels (config/WeaponConfig.json) than detail levels.
  static GameContent Load(const std::filesystem::path& assetsDir,
                          const std::vector<Plugins::Code::User::Weapons::WeaponConfig>& weaponConfigs);

  // The checks of a model of `file` outside these files (the box): its parts, and the bound on
  // the parts its repeats make.
  static void CheckModel(const std::filesystem::path& file, const std::vector<PartData>& parts, std::string_view list);
};

}  // namespace scenes::content
