// Whether a detail can still be of use: the workshop is complete once the weapon and the car
// both stand at their last stage, since then no detail upgrades anything and no merge leads
// anywhere. The buy button stops selling and the bonus choice stops offering details then.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameEvent.h"
#include "engine/core/Object.h"

namespace Plugins::Code::User::Upgrades {

class CarUpgrade;
class WeaponUpgrade;

class WorkshopProgress : public engine::Component {
 public:
  // Authored.
  engine::Handle<WeaponUpgrade> weapon;
  engine::Handle<CarUpgrade> car;

  // False until both upgrades have found their stages (their start steps).
  bool IsComplete() const { return _complete; }
  // Raised once, when the last upgrade completes the workshop (or at start, for a save that is
  // already complete).
  engine::GameEvent<> OnCompleted;

  // The weapon and the car went back to their first stages (a new round): not complete until
  // they are at the top again. Raises OnReopened.
  void Reopen();
  engine::GameEvent<> OnReopened;

  // After both upgrades' start steps, which find the stages and apply the saved levels.
  int ExecutionOrder() const override;
  void OnStart() override;

 private:
  void Check(int level);

  bool _complete = false;
};

}  // namespace Plugins::Code::User::Upgrades
