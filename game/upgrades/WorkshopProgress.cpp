#include "game/upgrades/WorkshopProgress.h"

#include "game/upgrades/CarUpgrade.h"
#include "game/upgrades/WeaponUpgrade.h"

namespace Plugins::Code::User::Upgrades {

// The car upgrade keeps the default order; the weapon upgrade runs before it.
int WorkshopProgress::ExecutionOrder() const { return 10; }

void WorkshopProgress::OnStart() {
  if (weapon) weapon->OnUpgraded.Add(this, &WorkshopProgress::Check);
  if (car) car->OnUpgraded.Add(this, &WorkshopProgress::Check);
  Check(0);
}

void WorkshopProgress::Reopen() {
  _complete = false;
  OnReopened.Raise();
  Check(0);
}

void WorkshopProgress::Check(int) {
  if (_complete || !weapon || !car) return;
  // MaxLevel is -1 until an upgrade has found its stages (or when it has none): never complete.
  const int weaponTop = weapon->MaxLevel();
  const int carTop = car->MaxLevel();
  if (weaponTop < 0 || carTop < 0 || weapon->CurrentLevel() < weaponTop || car->CurrentLevel() < carTop) return;
  _complete = true;
  OnCompleted.Raise();
}

}  // namespace Plugins::Code::User::Upgrades
