// The node that holds one weapon per weapon level: it shows exactly the weapon of the saved
// level, and a dropped detail of a higher level (up to the highest weapon) switches to that
// weapon at once, with a short shake, and saves the level.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameEvent.h"
#include "engine/core/Object.h"
#include "game/base/ExecutionOrders.h"
#include "game/car/IWeaponMount.h"
#include "game/upgrades/IUpgradable.h"

#include <vector>

namespace engine {
class InjectionContainer;
class SceneNode;
class TextLabel;
}  // namespace engine

namespace Plugins::Code::User {
class PlayerDataHolder;
namespace Weapons {
class Weapon;
}
}  // namespace Plugins::Code::User

namespace Plugins::Code::User::Upgrades {

class UpgradeConfig;

class WeaponUpgrade final : public engine::Component, public IUpgradable, public IWeaponMount {
 public:
  engine::Handle<engine::TextLabel> levelText;  // authored

  int CurrentLevel() const override { return _currentLevel; }
  bool Upgrade(int toLevel) override;
  // The highest weapon level there is, or -1 without any weapon (then no level is taken).
  int MaxLevel() const;
  // Raised with the new level after an upgrade took it (saved, the new weapon shown).
  engine::GameEvent<int> OnUpgraded;
  // Shows the weapon of the record's level again, without a shake (a new round set it back).
  void ShowSavedLevel();
  // The first weapon whose own node is active, or null.
  Weapons::Weapon* CurrentWeapon() const override;
  // Its money per hit; 0 without a current weapon.
  float CurrentMoneyPerHit() const override;

  int ExecutionOrder() const override { return ExecutionOrders::kWeaponUpgrade; }

  void Inject(engine::InjectionContainer& c) override;
  void OnStart() override;

 private:
  void GetWeapons(engine::SceneNode& node);
  void KeepSavedLevelAmongWeapons();
  void SetLevelText();
  void ShowWeaponsOfLevel(int level, bool shake);

  engine::Handle<PlayerDataHolder> dataHolder;
  const UpgradeConfig* config = nullptr;

  std::vector<engine::Handle<Weapons::Weapon>> _weapons;
  int _currentLevel = 0;
};

}  // namespace Plugins::Code::User::Upgrades
