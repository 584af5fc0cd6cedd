// Brings a loaded progress record back into what the game can play: values that read well but
// would break it (money that is not a number, a negative price, a multiplier of 0 that stops
// the weapon and the income) are set to the nearest sound value, and each repair is named.
// The mutators keep the record within the same bounds while playing (SaturatingAdd).
#pragma once

#include "game/storage/PlayerData.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Plugins::Code::User {

struct PlayerDataRepair {
  // Money (and the price) is kept within +-kMaxMoney, 2^53: beyond it a double cannot count a
  // single coin.
  static constexpr double kMaxMoney = 9007199254740992.0;
  static constexpr int64_t kMaxPrice = 9007199254740992;
  // Multipliers only grow, by bonuses of a fraction each: a million is far beyond any game.
  static constexpr float kMaxMultiplier = 1e6f;

  // What a new game starts with, for values that have no nearer sound one.
  struct NewGame {
    double money = 0.0;
    float incomeMultiplier = 1.f;
    float fireRateMultiplier = 1.f;
  };

  // Repairs `data` in place; one line per value repaired ("Money: NaN -> 0").
  static std::vector<std::string> Repair(PlayerData& data, const NewGame& newGame);
  // Levels of the details on the board and in the box brought into [0, maxLevel].
  static std::vector<std::string> KeepDetailLevelsWithin(PlayerData& data, int32_t maxLevel);

  // a + b without signed overflow: stops at the type's ends.
  static int32_t SaturatingAdd(int32_t a, int32_t b);
  // A price after adding `step`, within [0, kMaxPrice].
  static int64_t AddPrice(int64_t price, int64_t step);
  // Money after adding `amount`: a NaN amount changes nothing, the sum stays within kMaxMoney.
  static double AddMoney(double money, double amount);
  // A multiplier after adding `amount`, within [0, kMaxMultiplier] (a NaN amount changes nothing).
  static float AddMultiplier(float multiplier, float amount);
};

}  // namespace Plugins::Code::User
