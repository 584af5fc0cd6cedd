/*
 * Puts unsound values of a progress record right in place and supplies the bounded sums that keep
 * them so. Repair and KeepDetailLevelsWithin work out a sound value for a field, write it back
 * only where it differs, and return a note of the old and new value for the caller to log. The
 * sums share the limits Repair uses but report nothing. No state is kept between calls.
 */
#include "game/player/PlayerDataRepair.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <type_traits>

namespace Plugins::Code::User {
namespace {

// NaN and the infinities are spelled out here because printf's own spelling of them varies between
// platforms.
std::string Number(double value, int digits) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
  char text[40];
  std::snprintf(text, sizeof text, "%.*g", digits, value);
  return text;
}

template <class T>
void Note(std::vector<std::string>& notes, const char* member, T from, T to) {
  // As many digits as tell the type's values apart: a float's 9, a double's or a 64-bit count's 17.
  constexpr int digits = std::is_same_v<T, float> || std::is_same_v<T, int32_t> ? 9 : 17;
  notes.push_back(std::string(member) + ": " + Number(static_cast<double>(from), digits) + " -> " +
                  Number(static_cast<double>(to), digits));
}

// A multiplier of 0, below 0 or not a number stops the weapon (the pause divides by it) or
// the income: it takes the new game's value. A huge one is capped.
float SoundMultiplier(float value, float newGame) {
  if (!std::isfinite(value) && value > 0) return PlayerDataRepair::kMaxMultiplier;
  // Written as a negated test so that NaN, which fails every comparison, also takes the new game's
  // value; minus infinity ends here too.
  if (!(value > 0.f)) return newGame;
  return std::min(value, PlayerDataRepair::kMaxMultiplier);
}

}  // namespace

std::vector<std::string> PlayerDataRepair::Repair(PlayerData& data, const NewGame& newGame) {
  std::vector<std::string> notes;
  auto fix = [&](const char* member, auto& field, auto sound) {
    // NaN never equals itself, so without the second test a NaN replaced by NaN would be noted as
    // a repair.
    if (field == sound || (std::isnan(static_cast<double>(field)) && std::isnan(static_cast<double>(sound)))) return;
    Note(notes, member, field, sound);
    field = sound;
  };
  // NaN is tested first because clamp would hand it back unchanged. Infinities become the nearer
  // limit, and a debt within the limits stays.
  const double money = std::isnan(data.Money) ? newGame.money : std::clamp(data.Money, -kMaxMoney, kMaxMoney);
  fix("Money", data.Money, money);
  // A negative price would pay the player for every detail bought.
  fix("CurrentDetailPrice", data.CurrentDetailPrice, std::clamp<int64_t>(data.CurrentDetailPrice, 0, kMaxPrice));
  fix("IncomeMultiplier", data.IncomeMultiplier, SoundMultiplier(data.IncomeMultiplier, newGame.incomeMultiplier));
  fix("FireRateMultiplier", data.FireRateMultiplier,
      SoundMultiplier(data.FireRateMultiplier, newGame.fireRateMultiplier));
  fix("WeaponLevel", data.WeaponLevel, std::max(data.WeaponLevel, 0));
  fix("CarLevel", data.CarLevel, std::max(data.CarLevel, 0));
  fix("EnemyKilled", data.EnemyKilled, std::max(data.EnemyKilled, 0));
  fix("LastEnemyOrder", data.LastEnemyOrder, std::max(data.LastEnemyOrder, 0));
  // Rounds count from 1; a round below would show as "round 0" and boost backwards.
  fix("Round", data.Round, std::max(data.Round, 1));
  fix("KillsBeforeRound", data.KillsBeforeRound, std::max(data.KillsBeforeRound, 0));
  return notes;
}

std::vector<std::string> PlayerDataRepair::KeepDetailLevelsWithin(PlayerData& data, int32_t maxLevel) {
  std::vector<std::string> notes;
  // Clamp needs its lower bound at or below its upper one, so a negative maximum counts as 0. With
  // a maximum of 4, level 7 becomes 4 and level -2 becomes 0.
  maxLevel = std::max(maxLevel, 0);
  if (data.Details)
    for (auto& slot : *data.Details)
      if (slot.DetailLevel && (*slot.DetailLevel < 0 || *slot.DetailLevel > maxLevel)) {
        const int32_t level = std::clamp(*slot.DetailLevel, 0, maxLevel);
        Note(notes, "Details level", *slot.DetailLevel, level);
        slot.DetailLevel = level;
      }
  if (data.DetailsInTrash)
    for (auto& level : *data.DetailsInTrash)
      if (level < 0 || level > maxLevel) {
        const int32_t sound = std::clamp(level, 0, maxLevel);
        Note(notes, "DetailsInTrash level", level, sound);
        level = sound;
      }
  return notes;
}

int32_t PlayerDataRepair::SaturatingAdd(int32_t a, int32_t b) {
  int32_t sum = 0;
  // A sum overflows only when both numbers have the same sign, so the sign of b tells which end
  // was passed: 2147483647 + 1 stays 2147483647.
  if (!__builtin_add_overflow(a, b, &sum)) return sum;
  return b > 0 ? std::numeric_limits<int32_t>::max() : std::numeric_limits<int32_t>::min();
}

int64_t PlayerDataRepair::AddPrice(int64_t price, int64_t step) {
  int64_t sum = 0;
  if (__builtin_add_overflow(price, step, &sum)) sum = step > 0 ? kMaxPrice : 0;
  return std::clamp<int64_t>(sum, 0, kMaxPrice);
}

double PlayerDataRepair::AddMoney(double money, double amount) {
  if (std::isnan(amount)) return money;
  const double sum = money + amount;
  // Opposite infinities add up to NaN, which clamp would let through.
  if (std::isnan(sum)) return money;
  return std::clamp(sum, -kMaxMoney, kMaxMoney);
}

float PlayerDataRepair::AddMultiplier(float multiplier, float amount) {
  if (std::isnan(amount)) return multiplier;
  return std::clamp(multiplier + amount, 0.f, kMaxMultiplier);
}

}  // namespace Plugins::Code::User
