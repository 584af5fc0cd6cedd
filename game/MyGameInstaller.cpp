/*
 * Hands the scene's components and configuration records to the injection container, one call per
 * field. Two small helpers do the work: each checks that the field holds something, throws an
 * InjectionError naming it if not, and otherwise binds the object under the field's own type.
 * InstallBindings is a flat run of those calls, so the first empty field ends it and the fields
 * after it stay unbound.
 */
#include "game/MyGameInstaller.h"

#include "game/car/Player.h"
#include "game/car/PlayerActionsConfig.h"
#include "game/enemies/EnemyActionConfig.h"
#include "game/enemies/EnemySpawner.h"
#include "game/merge/DetailBox.h"
#include "game/merge/DetailGrid.h"
#include "game/merge/MergeConfig.h"
#include "game/merge/Rebuild.h"
#include "game/merge/RebuildConfig.h"
#include "game/merge/WaveState.h"
#include "game/merge/Workshop.h"
#include "game/player/InputCatcher.h"
#include "game/player/InputCatcherConfig.h"
#include "game/player/PlayerDataConfig.h"
#include "game/player/PlayerDataHolder.h"
#include "game/road/Road.h"
#include "game/road/RoadConfig.h"
#include "game/ui/BonusView.h"
#include "game/ui/DetailBoxView.h"
#include "game/ui/FlyMoneyViewManager.h"
#include "game/ui/MoneyView.h"
#include "game/upgrades/UpgradeConfig.h"
#include "game/upgrades/WorkshopProgress.h"
#include "game/weapons/BulletsHolder.h"

#include <string>

namespace Plugins::Code {
namespace {

// T is deduced from the handle, so the binding key is the type the field is declared with: a
// `Handle<Levels::Road>` is bound as `Levels::Road`. The name serves the error message alone.
template <class T>
void BindComponent(engine::InjectionContainer& container, const engine::Handle<T>& field, const char* name) {
  T* object = field.Get();
  // Must stay ahead of the Bind call, which dereferences the pointer.
  if (!object) throw engine::InjectionError(std::string("MyGameInstaller: field '") + name + "' is not set");
  container.Bind<T>(*object);
}

// Configuration records are read-only to everyone who receives them; the container shares
// their ownership, so they outlive every component that keeps a pointer to one.
template <class T>
void BindConfig(engine::InjectionContainer& container, const std::shared_ptr<const T>& field, const char* name) {
  if (!field) throw engine::InjectionError(std::string("MyGameInstaller: field '") + name + "' is not set");
  // T is deduced without its const, so `shared_ptr<const RoadConfig>` is bound under `RoadConfig`,
  // the plain type that a receiver names in Resolve.
  container.Bind<T>(field);
}

}  // namespace

// With several fields empty, the error names the one that comes first here, not the one declared
// first in the class. The quoted names are typed by hand and the compiler does not compare them
// with the fields, so renaming a field means changing its string too.
void MyGameInstaller::InstallBindings(engine::InjectionContainer& container) {
  BindComponent(container, playerDataHolder, "playerDataHolder");
  BindComponent(container, player, "player");
  BindConfig(container, playerConfig, "playerConfig");
  BindConfig(container, playerDataConfig, "playerDataConfig");
  BindConfig(container, roadConfig, "roadConfig");
  BindComponent(container, road, "road");
  BindComponent(container, enemySpawner, "enemySpawner");
  BindConfig(container, enemyActionConfig, "enemyActionConfig");
  BindConfig(container, inputCatcherConfig, "inputCatcherConfig");
  BindComponent(container, inputCatcher, "inputCatcher");
  BindConfig(container, mergeConfig, "mergeConfig");
  BindComponent(container, detailGrid, "detailGrid");
  BindComponent(container, moneyView, "moneyView");
  BindComponent(container, flyMoneyViewManager, "flyMoneyViewManager");
  BindComponent(container, bulletsHolder, "bulletsHolder");
  BindConfig(container, upgradeConfig, "upgradeConfig");
  BindComponent(container, bonusView, "bonusView");
  BindComponent(container, detailBox, "detailBox");
  BindComponent(container, detailBoxView, "detailBoxView");
  BindComponent(container, workshopProgress, "workshopProgress");
  BindComponent(container, workshop, "workshop");
  BindComponent(container, waveState, "waveState");
  BindComponent(container, rebuild, "rebuild");
  BindConfig(container, rebuildConfig, "rebuildConfig");
}

}  // namespace Plugins::Code
