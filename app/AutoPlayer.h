// The autoplayer of --bot: plays the game scene through the same finger gestures as a player
// (pointer input at projected points), the long game included. Same seed, same play.
//
// It knows what a player sees: the board, the box as a count per level, the record's money,
// price and levels, the bonus buttons' amounts, the weapon's shots and the money coming in,
// and the hand of the tutorial. It never reads the upgrades' rules: the highest level the
// weapon or the car takes is learned from refusals (a detail dropped on it that came back),
// and the top detail level from the board. Nothing it does per frame grows with the box.
//
// Words: a level is "taken" by the weapon (the car) when it is above its level and below the
// lowest level it refused there; a detail is "useful" while merging can make it a level the
// weapon or the car takes, "useless" above that; the workshop is complete when neither takes
// anything more.
//
// Policy, in order of preference, when no gesture is under way:
//  1. The box panel is open: take the planned entries while the board has room, then close
//     (at once when the bonus choice came up behind it; it would cover a button).
//  2. The bonus choice shows: pick by the bonus policy (--bot-bonus): "value", the default,
//     weighs what each kind of the game's table would bring (see BonusValuer); a kind's word
//     (game/upgrades/BonusKinds.h) always picks that one.
//     Then: the workshop is complete and REBUILD is offered: press it (the next round).
//  3. The box lesson's hand is up: do what it shows (put a detail into the box, tap the box,
//     take the entry it points at, close the panel).
//  4. Drop on the weapon the highest detail it takes; else on the car the highest it takes.
//  5. Merge the lowest equal pair below the top level.
//  6. Take from the box what has a use, while cells allow: a level the weapon or the car
//     takes, a useful level equal to one on the board, or a useful pair (two free cells).
//     Only the entries the card shows can be reached (the rest wait below it); one that
//     cannot be tapped after all keeps its level out of the plans for a while.
//  7. Make room: on a full board without a move, or with one free cell and nothing for a new
//     part to pair with, put the highest useless detail into the box; on a full board with
//     nothing useless, the highest detail (the one needed last). Not once the workshop is
//     complete: then the board may stay as it is.
//  8. Buy while a new part has a use (a level above 0 is still taken somewhere) and a cell.
//  9. Otherwise tap the road in the rhythm of the tapping policy (--bot-tap, see BotTapping.h):
//     bursts of a few taps a second and rests between them, or never ("none").
#pragma once

#include "app/AppOptions.h"
#include "app/BonusValuer.h"
#include "app/BotTapping.h"
#include "scenes/GameSceneProbe.h"
#include "scenes/PointerGestures.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <random>
#include <utility>
#include <vector>

namespace app {

class AutoPlayer {
 public:
  AutoPlayer(uint64_t seed, scenes::GameSceneProbe& probe, scenes::PointerGestures& gestures,
             BotBonus bonusPolicy = {}, TapRhythm tapping = {});

  // Whether it presses REBUILD once the workshop is complete (--bot-rebuild).
  bool rebuilds = true;

  // Decides and queues the next gesture when none is under way; call before each frame.
  void Update();

 private:
  // What one decision knows of the workshop, read once into reused buffers.
  struct Look {
    std::vector<std::optional<int>> board;  // levels in slot order
    std::vector<engine::Vec2i> cells;
    std::vector<std::pair<int, size_t>> box;  // (level, count), lowest level first
    size_t shown = 0;                          // entries the box panel's card shows
    int freeCells = 0;
    int zeros = 0;  // level-0 details on the board
    int maxLevel = 0;
    int weapon = 0;
    int car = 0;
  };

  bool PickBonus();
  // A complete workshop (with `rebuilds`) has nothing left to buy: the next round is taken at once.
  bool Rebuild();
  bool FollowBoxLesson();
  bool HandleBoxPanel();
  bool DropOnUpgradable();
  bool Merge();
  bool TakeFromBox();
  bool MakeRoom();
  bool Buy();
  bool TapInBursts();
  int64_t DrawFrames(float minSeconds, float maxSeconds);

  void ReadLook();
  void CheckLastDrop();
  void ForgetOldRefusals();
  bool WeaponTakes(int level) const;
  bool CarTakes(int level) const;
  // The highest level the weapon or the car still takes (-1: the workshop is complete).
  int TopUseful() const;
  bool PartHasUse() const;
  bool BoardHasLevel(int level) const;
  // The cell of the detail to put into the box: the highest useless, else (when
  // `anyWhenNoneUseless`) the highest; none when nothing qualifies.
  std::optional<size_t> DetailToStore(bool anyWhenNoneUseless) const;
  bool Reachable(const std::optional<engine::Vec2>& point) const;
  bool Blocked(int level) const;
  void DragCell(engine::Vec2i cell, const scenes::DragTarget& to);
  bool ClickBoxEntry(int displayIndex);

  scenes::GameSceneProbe& probe_;
  scenes::PointerGestures& gestures_;
  BotBonus bonusPolicy_;
  BonusValuer valuer_;
  Look look_;
  std::mt19937_64 random_;
  int64_t frame_ = 0;
  TapRhythm tapping_;
  int64_t tapInterval_ = 0;  // frames between taps within a burst
  bool inBurst_ = false;
  int64_t phaseEnd_ = 0;     // the frame at which the burst or the rest ends
  int64_t lastTapFrame_ = -1000;
  static constexpr int kTapPointLifetime = 30;
  std::optional<engine::Vec2> tapPoint_;
  int64_t tapPointFrame_ = 0;

  // The lowest detail level the weapon / the car refused at its current level; reset when
  // their level changes, and after a long while (a drop that missed looks the same).
  static constexpr int kNoCap = 1 << 30;
  static constexpr int64_t kCapLifetime = 60 * 60 * 5;
  int weaponCap_ = kNoCap;
  int carCap_ = kNoCap;
  int weaponCapAt_ = -1;
  int carCapAt_ = -1;
  int64_t weaponCapFrame_ = 0;
  int64_t carCapFrame_ = 0;

  // The drop on the weapon or the car under way, checked once its gesture has been sent.
  enum class Drop { None, Weapon, Car };
  Drop lastDrop_ = Drop::None;
  int lastDropLevel_ = 0;
  int levelBeforeDrop_ = 0;

  // Levels to take out of the open box panel, in order; and levels whose first entry lay
  // beyond the screen, with the frame until which they are not planned again.
  std::deque<int> plan_;
  static constexpr int64_t kBlockedFrames = 60 * 30;
  std::vector<std::pair<int, int64_t>> blocked_;
  // The box lesson's entry lay beyond reach (or the panel was empty): the lesson waits.
  bool lessonOutOfReach_ = false;
};

}  // namespace app
