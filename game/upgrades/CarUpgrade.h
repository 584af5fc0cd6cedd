// The car as a drop target: at start it replays every car level up to the saved one; a
// dropped detail of a higher level steps the car up one level at a time, saving each step.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameEvent.h"
#include "game/upgrades/IUpgradable.h"

#include <vector>

namespace engine {
class InjectionContainer;
class SceneNode;
class TextLabel;
}  // namespace engine

namespace Plugins::Code::User {
class PlayerDataHolder;
}

namespace Plugins::Code::User::Upgrades {

class CarUpgradableMarker;

class CarUpgrade final : public engine::Component, public IUpgradable {
 public:
  // Authored.
  engine::Handle<engine::TextLabel> levelText;

  int CurrentLevel() const override { return _currentLevel; }
  bool Upgrade(int toLevel) override;
  // The highest car level there is, or -1 without any stage (then no level is taken).
  int MaxLevel() const;
  // Raised with the new level after the car went up (each step saved, its parts shown); also
  // when a gap in the authored levels stopped it part of the way.
  engine::GameEvent<int> OnUpgraded;

  // Takes the car back to the record's level (a new round set it back): the levels above it
  // are withdrawn, last first, and those up to it applied again.
  void ShowSavedLevel();

  void Inject(engine::InjectionContainer& c) override;
  void OnStart() override;

 private:
  void GetCarParts(engine::SceneNode& node);
  void SetLevelText();

  engine::Handle<PlayerDataHolder> dataHolder;
  std::vector<engine::Handle<CarUpgradableMarker>> _carParts;
  int _currentLevel = 0;
};

}  // namespace Plugins::Code::User::Upgrades
