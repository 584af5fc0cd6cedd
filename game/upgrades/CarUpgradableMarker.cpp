/*
 * Applies one car level to the scene. Creation collects the wheels and hides the parts of both
 * lists. CarUpgrade then calls SetActive(true) in rising level order, so a later level can hide
 * what an earlier one showed.
 */
#include "game/upgrades/CarUpgradableMarker.h"

#include "engine/core/SceneNode.h"
#include "engine/di/InjectionContainer.h"
#include "game/car/CarBodyMarker.h"
#include "game/car/WheelMarker.h"
#include "game/upgrades/UpgradeConfig.h"
#include "game/upgrades/UpgradeShake.h"

namespace Plugins::Code::User::Upgrades {

void CarUpgradableMarker::Inject(engine::InjectionContainer& c) { config = &c.Resolve<UpgradeConfig>(); }

void CarUpgradableMarker::OnCreate() {
  GetLevel();
  wheels.clear();
  // Searched from the root, so wheels outside this marker's own branch are found too.
  GetWheels(Node().Root());
  // Every part named by any level starts hidden; the car upgrade's start replays the levels.
  for (const auto& node : TurnOff)
    if (node) node->SetActive(false);
  for (const auto& node : TurnOn)
    if (node) node->SetActive(false);
}

void CarUpgradableMarker::GetLevel() {
  // Reordering the siblings changes which parts a saved level stands for; without a parent the
  // level is 0.
  Level = Node().Parent() ? Node().SiblingIndex() : 0;
}

void CarUpgradableMarker::GetWheels(engine::SceneNode& node) {
  if (auto* wheel = node.GetComponent<WheelMarker>()) wheels.emplace_back(wheel);
  for (size_t i = 0; i < node.ChildCount(); ++i) GetWheels(node.Child(i));
}

void CarUpgradableMarker::SetActive(bool value) {
  for (const auto& node : TurnOff)
    if (node) node->SetActive(!value);
  // Runs after the loop over TurnOff, so a node in both lists ends up shown for true and hidden
  // for false.
  for (const auto& node : TurnOn)
    if (node) node->SetActive(value);
  if (!value) return;

  if (Upgrades::CarBodyMarker* body = CarBodyMarker.Get()) {
    // Moved, not re-parented: the wheels keep their rotation and scale.
    for (const auto& wheel : wheels) {
      if (!wheel) continue;
      engine::SceneNode* point =
          wheel->Order == WheelMarker::WheelOrder::Left ? body->WheelPointLeft() : body->WheelPointRight();
      if (point) wheel->Node().SetPosition(point->Position());
    }
  }
  for (const auto& node : TurnOn)
    if (node) StartUpgradeShake(*node, *config);
}

}  // namespace Plugins::Code::User::Upgrades
