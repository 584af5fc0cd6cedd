// The configuration records of the game scene, loaded once from <assets>/config, the
// authored content from <assets>/content and the screen layout from <assets>/layout, kept for
// the scene's whole life (GameConfigsService
// owns them): components and the composition root keep const pointers into this struct.
#pragma once

#include "game/car/PlayerActionsConfig.h"
#include "game/enemies/EnemyActionConfig.h"
#include "game/merge/MergeConfig.h"
#include "game/player/InputCatcherConfig.h"
#include "game/player/PlayerDataConfig.h"
#include "game/player/WelcomeBackConfig.h"
#include "game/road/RoadConfig.h"
#include "game/merge/RebuildConfig.h"
#include "game/upgrades/UpgradeConfig.h"
#include "game/weapons/WeaponConfig.h"
#include "scenes/BoxData.h"
#include "scenes/CelebrationsConfig.h"
#include "scenes/EffectsConfig.h"
#include "scenes/ScreenLayout.h"
#include "scenes/content/GameContent.h"

#include <filesystem>
#include <vector>

namespace scenes {

struct GameConfigs {
  Plugins::Code::User::SO::InputCatcherConfig inputCatcher;
  Plugins::Code::Levels::Configs::RoadConfig road;
  Plugins::Code::User::SO::PlayerActionsConfig playerActions;
  Plugins::Code::User::SO::PlayerDataConfig playerData;
  Plugins::Code::Enemies::Configs::EnemyActionConfig enemyAction;
  // One per weapon level, index = level (file order of WeaponConfig.json).
  std::vector<Plugins::Code::User::Weapons::WeaponConfig> weapons;
  Plugins::Code::Levels::Configs::MergeConfig merge;
  Plugins::Code::User::Upgrades::UpgradeConfig upgrade;
  Plugins::Code::User::SO::WelcomeBackConfig welcomeBack;
  Plugins::Code::Merge::RebuildConfig rebuild;
  content::GameContent content;
  // Where the UI and the cameras go on portrait and landscape screens.
  ScreenLayout screen;
  std::filesystem::path screenSource;  // the file it came from, for messages
  // How the views and effects look and move, and the detail box's look.
  EffectsConfig effects;
  // The big moments' banner and words, the rebuild button, the round paints.
  CelebrationsConfig celebrations;
  BoxData box;

  // Throws PersistentStorage::ConfigError naming the file (and the entry) and the member at fault.
  static GameConfigs Load(const std::filesystem::path& assetsDir);
};

}  // namespace scenes
