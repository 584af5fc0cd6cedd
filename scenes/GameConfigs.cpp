/*
 * Gathers every record the game scene is configured by into one value, read from the assets folder
 * in a single pass. A failed check throws, so a caller never receives a half-filled set. Two
 * checks are made here, for an empty weapon list and for the box model; the rest is left to the
 * loaders called.
 */
#include "scenes/GameConfigs.h"

#include "scenes/content/ContentFile.h"

#include "persistent_storage/ConfigAssets.h"

namespace scenes {

GameConfigs GameConfigs::Load(const std::filesystem::path& assetsDir) {
  using PersistentStorage::LoadConfig;
  GameConfigs c;
  c.inputCatcher = LoadConfig<Plugins::Code::User::SO::InputCatcherConfig>(assetsDir);
  c.road = LoadConfig<Plugins::Code::Levels::Configs::RoadConfig>(assetsDir);
  c.playerActions = LoadConfig<Plugins::Code::User::SO::PlayerActionsConfig>(assetsDir);
  c.playerData = LoadConfig<Plugins::Code::User::SO::PlayerDataConfig>(assetsDir);
  c.enemyAction = LoadConfig<Plugins::Code::Enemies::Configs::EnemyActionConfig>(assetsDir);
  // Must stay ahead of the content load below, which takes this list as an argument.
  c.weapons = PersistentStorage::LoadConfigList<Plugins::Code::User::Weapons::WeaponConfig>(assetsDir);
  // Without a weapon level nothing ever fires and no money comes.
  if (c.weapons.empty())
    throw PersistentStorage::ConfigError(
        "Configuration asset " +
        PersistentStorage::ConfigAssets::PathOf(assetsDir, Plugins::Code::User::Weapons::WeaponConfig::kRecordName).string() +
        ": holds no weapon level (the list needs at least one)");
  c.merge = LoadConfig<Plugins::Code::Levels::Configs::MergeConfig>(assetsDir);
  c.upgrade = LoadConfig<Plugins::Code::User::Upgrades::UpgradeConfig>(assetsDir);
  c.welcomeBack = LoadConfig<Plugins::Code::User::SO::WelcomeBackConfig>(assetsDir);
  c.rebuild = LoadConfig<Plugins::Code::Merge::RebuildConfig>(assetsDir);
  c.content = content::GameContent::Load(assetsDir, c.weapons);
  c.screen = ScreenLayout::Load(assetsDir);
  c.screenSource = ScreenLayout::PathIn(assetsDir);
  c.effects = EffectsConfig::Load(assetsDir);
  c.celebrations = CelebrationsConfig::Load(assetsDir);
  c.box = content::ContentFile::Read<BoxData>(assetsDir);
  // Reading the box file does not include this model check, so it follows as its own step, with
  // the file's path and the member name passed along.
  content::GameContent::CheckModel(content::ContentFile::PathOf(assetsDir, BoxData::kFileName), c.box.parts, "parts");
  return c;
}

}  // namespace scenes
