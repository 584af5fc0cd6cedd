// What each bonus of the wave choice is worth to the autoplayer, judged from what it sees of
// its own play: the money coming in (every rise of the money) and the rhythm of the shown
// weapon's shots. A bonus is worth what it is expected to bring over the next few minutes:
//  - the free part: its price, when a new part has a use and a cell to land in;
//  - more money: its step over the income multiplier, as a share of the money coming in;
//  - faster fire: the share of shots it adds. Only the pause between bursts shrinks with the
//    fire-rate multiplier, the shots inside a burst keep their spacing, so the gain is read
//    from the measured spacing: the shortest gap between shots is the in-burst spacing, the
//    mean gap minus it the pause's share per shot.
// Costs nothing per frame beyond a few numbers; it follows the weapon shown as it changes.
#pragma once

#include "engine/core/GameEvent.h"
#include "engine/core/Object.h"
#include "scenes/GameSceneProbe.h"

#include <cstdint>

namespace Plugins::Code::User::Weapons {
class Weapon;
}

namespace app {

class BonusValuer {
 public:
  // Seconds of play over which a permanent multiplier step is weighed against a part.
  static constexpr double kHorizon = 300.0;

  explicit BonusValuer(scenes::GameSceneProbe& probe);
  ~BonusValuer();
  BonusValuer(const BonusValuer&) = delete;
  BonusValuer& operator=(const BonusValuer&) = delete;

  // Once per frame, before the frame runs: follows the weapon shown, folds in the money.
  void Update();

  struct Offer {
    bool partUseful = false;  // a new part would have a use and a cell
    double partPrice = 0.0;   // what buying one costs now
    double income = 1.0;      // the multipliers now, and what a pick adds to each
    double incomeStep = 0.0;
    double fireRate = 1.0;
    double fireRateStep = 0.0;
  };
  scenes::BonusKind Best(const Offer& offer) const;

  // The money coming in per second of play (a running mean over about a minute).
  double MoneyPerSecond() const { return moneyPerSecond_; }
  // The expected rise of the shot rate (0.1 = 10 % more shots) from raising the fire-rate
  // multiplier from `multiplier` by `step`.
  double FireRateGain(double multiplier, double step) const;

 private:
  void Follow(Plugins::Code::User::Weapons::Weapon* weapon);
  void Shot();
  void MoneyChanged(double money);

  scenes::GameSceneProbe& probe_;
  engine::Handle<Plugins::Code::User::Weapons::Weapon> weapon_;
  engine::ListenerId shotListener_ = 0;
  bool listeningToMoney_ = false;
  engine::ListenerId moneyListener_ = 0;
  double lastMoney_ = 0.0;
  double earned_ = 0.0;  // since the last Update
  double moneyPerSecond_ = 0.0;

  double lastShot_ = -1.0;
  double shortestGap_ = 0.0;
  double meanGap_ = 0.0;
  int gaps_ = 0;
};

}  // namespace app
