// What each bonus of the wave choice is worth to the autoplayer, judged from what it sees of
// its own play: the money coming in (every rise of the money) and the rhythm of the shown
// weapon's shots. A bonus is worth what it is expected to bring over the next few minutes:
//  - the free part: its price, when a new part has a use and a cell to land in;
//  - more money: its step over the income multiplier, as a share of the money coming in;
//  - faster fire: the share of shots it adds. Only the pause between bursts shrinks with the
//    fire-rate multiplier, the shots inside a burst keep their spacing, so the gain is read
//    from the measured spacing: the shortest gap between shots is the in-burst spacing, the
//    mean gap minus it the pause's share per shot.
// Each kind of the game's table (game/upgrades/BonusKinds.h) has its rule in Value; the pick
// weighs every kind of the table, so a new kind is one more rule there.
// Costs nothing per frame beyond a few numbers; it follows the weapon shown as it changes.
#pragma once

#include "engine/core/GameEvent.h"
#include "engine/core/Object.h"
#include "game/upgrades/BonusKinds.h"
#include "scenes/GameSceneProbe.h"

#include <array>
#include <cstdint>

namespace Plugins::Code::User {
struct PlayerData;
namespace Weapons {
class Weapon;
}
}  // namespace Plugins::Code::User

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
    const Plugins::Code::User::PlayerData* record = nullptr;  // the price and the multipliers now
    bool partUseful = false;  // a new part would have a use and a cell
    // What a pick of each kind adds to its multiplier, in the order of kBonusKinds.
    std::array<double, Plugins::Code::User::Upgrades::kBonusKinds.size()> steps{};
    double Step(scenes::BonusKind kind) const;
  };
  // What a pick of `kind` is expected to bring over kHorizon, in money.
  double Value(scenes::BonusKind kind, const Offer& offer) const;
  // The kind of the table worth most; when values tie, the later kind of the table.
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
