#include "game/upgrades/CarUpgradableMarker.h"

namespace Plugins::Code::User::Upgrades {

void CarUpgradableMarker::SetActive(bool) {}
void CarUpgradableMarker::Inject(engine::InjectionContainer&) {}
void CarUpgradableMarker::OnCreate() {}
void CarUpgradableMarker::GetLevel() {}
void CarUpgradableMarker::GetWheels(engine::SceneNode&) {}

}  // namespace Plugins::Code::User::Upgrades
