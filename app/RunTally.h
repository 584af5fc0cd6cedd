// What happened during one run that the state at its end cannot tell: the money earned (every
// gain, also what was spent again before the end), the money spent and the purchases, the
// kills, the bonus picks that move a multiplier, and the game time at which the weapon, the
// car, the board's highest detail and the enemy order first rose to each new level (in each
// round: a new round starts them again). Balance
// reports chain runs of an hour on one save and time the stages within each hour from this.
//
// It only watches (one money listener, one board listener, a few fields read after each
// frame), so a run with it plays exactly as a run without it.
#pragma once

#include "engine/core/GameEvent.h"
#include "engine/core/Object.h"
#include "persistent_storage/Json.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Plugins::Code {
namespace User {
class PlayerDataHolder;
}
namespace Merge {
class DetailGrid;
}
}  // namespace Plugins::Code

namespace scenes {
class GameSceneProbe;
}

namespace app {

class RunTally {
 public:
  // Something reaching a level above any it had in this run, at `simSeconds` of game time.
  struct Reached {
    // "weapon", "car", "detail" (the board's highest), "enemy" (order spawned); "round" (level:
    // the how-manieth new round of this run) when the weapon, the car or the kills start again.
    std::string kind;
    int level = 0;
    double simSeconds = 0.0;
  };

  // Call once the scene is built (the record is loaded and the board rebuilt): what the run
  // starts from is not counted as reached.
  explicit RunTally(scenes::GameSceneProbe& probe);
  ~RunTally();
  RunTally(const RunTally&) = delete;
  RunTally& operator=(const RunTally&) = delete;

  // Reads the record after a frame has run.
  void AfterFrame();

  // {"kills", "moneyEarned", "moneySpent", "purchases", "merges", "incomeBonuses",
  //  "fireRateBonuses", "reached": [{"kind", "level", "simSeconds"}, ...] in the order they
  //  happened, "killTimes" and "purchaseTimes": the game time of each, in seconds}.
  PersistentStorage::Json ToJson() const;

 private:
  void OnMoneyChanged(double money);
  void OnBoardChanged(int freeSlots);
  void OnRoundStarted();
  void OnMerged();
  void Reach(const char* kind, int level, int& highest);
  double Now() const;

  scenes::GameSceneProbe& probe_;
  engine::Handle<Plugins::Code::User::PlayerDataHolder> holder_;
  engine::Handle<Plugins::Code::Merge::DetailGrid> grid_;
  engine::ListenerId moneyListener_ = 0;
  engine::ListenerId roundListener_ = 0;
  engine::ListenerId boardListener_ = 0;
  engine::ListenerId mergeListener_ = 0;

  // A gain is what the balance moved: a hit too small to change it earns the player nothing
  // and counts as nothing here.
  double lastMoney_ = 0.0;
  double moneyEarned_ = 0.0;
  double moneySpent_ = 0.0;
  int64_t purchases_ = 0;
  int64_t merges_ = 0;
  // When each kill and purchase happened: the pace of a session (seconds per kill, the longest
  // stretch with neither) is read from these. A few thousand an hour at most.
  std::vector<float> killTimes_;
  std::vector<float> purchaseTimes_;

  int kills_ = 0;      // the record's count of this round's kills, last read
  int64_t killCount_ = 0;  // kills in this run, over every round it saw
  int rounds_ = 0;     // new rounds started in this run
  float lastIncome_ = 0.f;
  float lastFireRate_ = 0.f;
  int64_t incomeBonuses_ = 0;
  int64_t fireRateBonuses_ = 0;

  int weapon_ = 0;
  int car_ = 0;
  int detail_ = -1;
  int enemy_ = 0;
  std::vector<Reached> reached_;
};

}  // namespace app
