#include "game/upgrades/CarUpgrade.h"

#include "game/upgrades/CarUpgradableMarker.h"

namespace Plugins::Code::User::Upgrades {

bool CarUpgrade::Upgrade(int) { return false; }
void CarUpgrade::Inject(engine::InjectionContainer&) {}
void CarUpgrade::OnStart() {}
void CarUpgrade::GetCarParts(engine::SceneNode&) {}
void CarUpgrade::SetLevelText() {}

}  // namespace Plugins::Code::User::Upgrades
