// The composition root of the game scene: registers the scene's long-lived objects (its
// components and configuration records) with the injection container, each as
// the single instance of its exact type, before anything is injected.
//
// It is the one list of those objects. A new one is a field here, its Bind line in
// InstallBindings, and the builder that makes it setting the field (scenes/*Content.cpp, as
// ctx.installer.name = object); whoever needs it (components, the scene probe, tests)
// resolves it from the container.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/di/InjectionContainer.h"

#include <memory>

namespace Plugins::Code {

namespace User {
class Player;
class PlayerDataHolder;
class InputCatcher;
namespace SO {
class PlayerActionsConfig;
class PlayerDataConfig;
class InputCatcherConfig;
}  // namespace SO
namespace Weapons {
class BulletsHolder;
}
namespace Upgrades {
class UpgradeConfig;
class WorkshopProgress;
}
}  // namespace User
namespace Levels {
class Road;
namespace Configs {
class RoadConfig;
class MergeConfig;
}  // namespace Configs
}  // namespace Levels
namespace Enemies {
class EnemySpawner;
namespace Configs {
class EnemyActionConfig;
}
}  // namespace Enemies
namespace Merge {
class DetailGrid;
class DetailBox;
class WaveState;
class Workshop;
class Rebuild;
class RebuildConfig;
}  // namespace Merge
namespace UI {
class MoneyView;
class FlyMoneyViewManager;
class BonusView;
class DetailBoxView;
}  // namespace UI

class MyGameInstaller : public engine::Component, public engine::IInstaller {
 public:
  // Authored, in this order.
  engine::Handle<User::Player> player;
  engine::Handle<User::PlayerDataHolder> playerDataHolder;
  std::shared_ptr<const User::SO::PlayerActionsConfig> playerConfig;
  std::shared_ptr<const User::SO::PlayerDataConfig> playerDataConfig;
  engine::Handle<Levels::Road> road;
  std::shared_ptr<const Levels::Configs::RoadConfig> roadConfig;
  std::shared_ptr<const Enemies::Configs::EnemyActionConfig> enemyActionConfig;
  std::shared_ptr<const User::SO::InputCatcherConfig> inputCatcherConfig;
  engine::Handle<User::InputCatcher> inputCatcher;
  engine::Handle<Enemies::EnemySpawner> enemySpawner;
  std::shared_ptr<const Levels::Configs::MergeConfig> mergeConfig;
  engine::Handle<Merge::DetailGrid> detailGrid;
  engine::Handle<UI::MoneyView> moneyView;
  engine::Handle<UI::FlyMoneyViewManager> flyMoneyViewManager;
  engine::Handle<User::Weapons::BulletsHolder> bulletsHolder;
  std::shared_ptr<const User::Upgrades::UpgradeConfig> upgradeConfig;
  engine::Handle<UI::BonusView> bonusView;
  engine::Handle<Merge::DetailBox> detailBox;
  engine::Handle<UI::DetailBoxView> detailBoxView;
  engine::Handle<User::Upgrades::WorkshopProgress> workshopProgress;
  engine::Handle<Merge::Workshop> workshop;
  engine::Handle<Merge::WaveState> waveState;
  engine::Handle<Merge::Rebuild> rebuild;
  std::shared_ptr<const Merge::RebuildConfig> rebuildConfig;

  // A field left empty is an authoring fault: InjectionError naming the field, at start-up.
  void InstallBindings(engine::InjectionContainer& container) override;
};

}  // namespace Plugins::Code
