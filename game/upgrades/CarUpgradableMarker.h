// One car level: the parts it hides, the parts it shows (and shakes) and the body whose wheel
// points the wheels move to. Its level is its node's index among its siblings.
#pragma once

#include "engine/core/Component.h"

#include <vector>

namespace engine {
class InjectionContainer;
class SceneNode;
}  // namespace engine

namespace Plugins::Code {
class WheelMarker;
}

namespace Plugins::Code::User::Upgrades {

class UpgradeConfig;
class CarBodyMarker;

class CarUpgradableMarker final : public engine::Component {
 public:
  // Set at creation from the node's sibling index (an authored value is replaced).
  int Level = 0;
  // Authored.
  std::vector<engine::Handle<engine::SceneNode>> TurnOff;
  std::vector<engine::Handle<engine::SceneNode>> TurnOn;
  engine::Handle<Upgrades::CarBodyMarker> CarBodyMarker;

  // Applies (true) or withdraws (false) this level.
  void SetActive(bool value);

  void Inject(engine::InjectionContainer& c) override;
  void OnCreate() override;

 private:
  void GetLevel();
  void GetWheels(engine::SceneNode& node);

  const UpgradeConfig* config = nullptr;
  std::vector<engine::Handle<WheelMarker>> wheels;
};

}  // namespace Plugins::Code::User::Upgrades
