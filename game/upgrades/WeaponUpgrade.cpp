#include "game/upgrades/WeaponUpgrade.h"

#include "engine/core/Log.h"
#include "engine/core/SceneNode.h"
#include "engine/di/InjectionContainer.h"
#include "engine/ui/TextLabel.h"
#include "game/base/NumberFormat.h"
#include "game/player/PlayerDataHolder.h"
#include "game/upgrades/UpgradeConfig.h"
#include "game/upgrades/UpgradeShake.h"
#include "game/weapons/Weapon.h"

#include <algorithm>
#include <optional>
#include <string>

namespace Plugins::Code::User::Upgrades {

void WeaponUpgrade::Inject(engine::InjectionContainer& c) {
  dataHolder = c.Resolve<PlayerDataHolder>();
  config = &c.Resolve<UpgradeConfig>();
}

void WeaponUpgrade::OnStart() {
  _weapons.clear();
  GetWeapons(Node());
  KeepSavedLevelAmongWeapons();
  _currentLevel = dataHolder->PlayerData().WeaponLevel;
  ShowWeaponsOfLevel(dataHolder->PlayerData().WeaponLevel, false);
  SetLevelText();
}

void WeaponUpgrade::ShowSavedLevel() {
  KeepSavedLevelAmongWeapons();
  _currentLevel = dataHolder->PlayerData().WeaponLevel;
  ShowWeaponsOfLevel(_currentLevel, false);
  SetLevelText();
}

void WeaponUpgrade::KeepSavedLevelAmongWeapons() {
  // A saved level with no weapon of its own would show none, and nothing would ever fire:
  // the nearest level below it that has one (or the lowest) is taken instead.
  const int saved = dataHolder->PlayerData().WeaponLevel;
  std::optional<int> below, lowest;
  for (const auto& handle : _weapons) {
    const Weapons::Weapon* weapon = handle.Get();
    if (!weapon) continue;
    const int level = weapon->Level();
    if (level == saved) return;
    if (level < saved && (!below || level > *below)) below = level;
    if (!lowest || level < *lowest) lowest = level;
  }
  const std::optional<int> sound = below ? below : lowest;
  if (!sound) return;  // no weapons at all: nothing to show either way
  engine::Log::Error("WeaponUpgrade: the saved weapon level " + std::to_string(saved) +
                     " has no weapon; repaired to " + std::to_string(*sound));
  // Levels below 0 are the record's fault (repaired at load); a level the weapons lack is the
  // content's, and the stored record keeps it.
  dataHolder->HoldBackForContent("weapon Lv." + std::to_string(saved + 1) + " (the content has no weapon of that level)");
  dataHolder->SetWeaponLevel(*sound, true);
}

void WeaponUpgrade::GetWeapons(engine::SceneNode& node) {
  // A node before its children; the first Weapon of a node only.
  if (auto* weapon = node.GetComponent<Weapons::Weapon>()) _weapons.emplace_back(weapon);
  for (size_t i = 0; i < node.ChildCount(); ++i) GetWeapons(node.Child(i));
}

void WeaponUpgrade::ShowWeaponsOfLevel(int level, bool shake) {
  for (const auto& handle : _weapons) {
    Weapons::Weapon* weapon = handle.Get();
    if (!weapon) continue;
    weapon->Node().SetActive(weapon->Level() == level);
    // Every weapon is shaken; only the shown one is seen.
    if (shake) StartUpgradeShake(weapon->Node(), *config);
  }
}

Weapons::Weapon* WeaponUpgrade::CurrentWeapon() const {
  for (const auto& handle : _weapons)
    if (Weapons::Weapon* weapon = handle.Get(); weapon && weapon->Node().ActiveSelf()) return weapon;
  return nullptr;
}

float WeaponUpgrade::CurrentMoneyPerHit() const {
  const Weapons::Weapon* weapon = CurrentWeapon();
  return weapon ? weapon->MoneyPerHit() : 0.f;
}

int WeaponUpgrade::MaxLevel() const {
  int maxLevel = -1;
  for (const auto& handle : _weapons)
    if (const Weapons::Weapon* weapon = handle.Get()) maxLevel = std::max(maxLevel, weapon->Level());
  return maxLevel;
}

bool WeaponUpgrade::Upgrade(int toLevel) {
  // Without weapons there is no level to take.
  const int maxLevel = MaxLevel();
  if (maxLevel < 0 || maxLevel < toLevel) return false;
  if (dataHolder->PlayerData().WeaponLevel >= toLevel) return false;

  _currentLevel = toLevel;
  dataHolder->SetWeaponLevel(toLevel, true);
  ShowWeaponsOfLevel(dataHolder->PlayerData().WeaponLevel, true);
  SetLevelText();
  OnUpgraded.Raise(_currentLevel);
  return true;
}

void WeaponUpgrade::SetLevelText() {
  if (engine::TextLabel* label = levelText.Get()) label->SetText(UI::NumberFormat::Level(_currentLevel));
}

}  // namespace Plugins::Code::User::Upgrades
