// The autoplayer of --bot: plays the game scene through the same finger gestures as a player
// (pointer input at projected points), well enough to progress. In order of preference, when
// no gesture is under way: pick a bonus when the choice shows; take details out of an open
// box panel while the board has room; drop a detail the weapon (then the car) will take;
// merge an equal pair; buy; put a detail into the box when the board is full without a move;
// open the box when the board has room again; otherwise tap the road in bursts. Refusals it
// learns by watching the record, never by reading the upgrades' rules. Same seed, same play.
#pragma once

#include "scenes/GameSceneProbe.h"
#include "scenes/PointerGestures.h"

#include <cstdint>
#include <optional>
#include <random>
#include <vector>

namespace app {

class AutoPlayer {
 public:
  AutoPlayer(uint64_t seed, scenes::GameSceneProbe& probe, scenes::PointerGestures& gestures);

  // Decides and queues the next gesture when none is under way; call before each frame.
  void Update();

 private:
  bool PickBonus();
  bool HandleBoxPanel();
  bool DropOnUpgradable();
  bool Merge();
  bool Buy();
  bool StoreInBox();
  bool OpenBox();
  bool TapInBursts();
  void CheckLastDrop();
  void DragCell(engine::Vec2i cell, const scenes::DragTarget& to);

  scenes::GameSceneProbe& probe_;
  scenes::PointerGestures& gestures_;
  // The board as read at the start of this decision: levels and cells in slot order.
  std::vector<std::optional<int>> board_;
  std::vector<engine::Vec2i> cells_;
  std::mt19937_64 random_;
  int64_t frame_ = 0;
  int64_t lastTapFrame_ = -1000;
  static constexpr int64_t kTapPointLifetime = 30;
  std::optional<engine::Vec2> tapPoint_;
  int64_t tapPointFrame_ = 0;

  // The lowest detail level the weapon / the car refused at its current level (a level
  // above their highest); reset when their level changes.
  static constexpr int kNoCap = 1 << 30;
  int weaponCap_ = kNoCap;
  int carCap_ = kNoCap;
  int weaponCapAt_ = -1;
  int carCapAt_ = -1;
  // A refusal is forgotten after a while: a drop that missed its target looks the same.
  static constexpr int64_t kCapLifetime = 1800;
  int64_t weaponCapFrame_ = 0;
  int64_t carCapFrame_ = 0;

  // The drop on the weapon or the car under way, checked once its gesture has been sent.
  enum class Drop { None, Weapon, Car };
  Drop lastDrop_ = Drop::None;
  int lastDropLevel_ = 0;
  int levelBeforeDrop_ = 0;
};

}  // namespace app
