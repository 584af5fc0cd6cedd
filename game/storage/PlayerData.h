// The player's whole progress, kept as one record and stored as one JSON text. Members are
// listed in declaration order, which is also their order in the stored text.
#pragma once

#include "engine/core/Math.h"
#include "persistent_storage/Members.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace Plugins::Code::User {

struct PlayerData {
  // One cell of the merge grid and the level of the detail in it, if any.
  struct SlotData {
    engine::Vec3i GridPosition{0};
    std::optional<int32_t> DetailLevel;  // empty when the cell is free

    static constexpr auto Members() {
      using PersistentStorage::Member;
      return PersistentStorage::MemberList(Member("GridPosition", &SlotData::GridPosition),
                                           Member("DetailLevel", &SlotData::DetailLevel));
    }
    friend bool operator==(const SlotData&, const SlotData&) = default;
  };

  int32_t WeaponLevel = 0;
  int32_t CarLevel = 0;
  // Money in double and the price in 64 bits: a hit of 1 still counts on a balance of 10^12,
  // and nothing overflows before 10^15. Records written with a float and a 32-bit price read
  // into them unchanged.
  double Money = 0.0;
  int64_t CurrentDetailPrice = 0;
  float IncomeMultiplier = 0.f;
  float FireRateMultiplier = 0.f;
  int32_t EnemyKilled = 0;
  int32_t LastEnemyOrder = 0;
  // Both lists are absent (null) in a record built by the parameterless constructor, and in
  // a stored text that lacks them.
  std::optional<std::vector<SlotData>> Details;
  std::optional<std::vector<int32_t>> DetailsInTrash;  // levels, in the order they were put in
  bool TapWasShown = false;
  bool DetailMergeTutorialWasShown = false;
  bool WeaponMergeTutorialWasShown = false;
  bool BoxTutorialWasShown = false;
  // Wall clock of the last save, in Unix seconds (0: never; a record from before it was kept).
  // Time away is counted from it when the game starts or comes back to the front.
  int64_t LastSaveTime = 0;
  // The rebuild loop: the round played now (1 for a record from before it), and the kills of
  // the rounds before it (EnemyKilled counts this round's only: it drives the enemies' hit
  // points, tiers and the road's looks).
  int32_t Round = 1;
  int32_t KillsBeforeRound = 0;
  // Money per second of play earned in combat lately (a running average over the authored
  // minutes; 0: not measured yet): what time away is paid from.
  double IncomePerSecond = 0.0;

  static constexpr auto Members() {
    using PersistentStorage::Member;
    return PersistentStorage::MemberList(
        Member("WeaponLevel", &PlayerData::WeaponLevel), Member("CarLevel", &PlayerData::CarLevel),
        Member("Money", &PlayerData::Money), Member("CurrentDetailPrice", &PlayerData::CurrentDetailPrice),
        Member("IncomeMultiplier", &PlayerData::IncomeMultiplier),
        Member("FireRateMultiplier", &PlayerData::FireRateMultiplier),
        Member("EnemyKilled", &PlayerData::EnemyKilled), Member("LastEnemyOrder", &PlayerData::LastEnemyOrder),
        Member("Details", &PlayerData::Details), Member("DetailsInTrash", &PlayerData::DetailsInTrash),
        Member("TapWasShown", &PlayerData::TapWasShown),
        Member("DetailMergeTutorialWasShown", &PlayerData::DetailMergeTutorialWasShown),
        Member("WeaponMergeTutorialWasShown", &PlayerData::WeaponMergeTutorialWasShown),
        Member("BoxTutorialWasShown", &PlayerData::BoxTutorialWasShown),
        Member("LastSaveTime", &PlayerData::LastSaveTime), Member("Round", &PlayerData::Round),
        Member("KillsBeforeRound", &PlayerData::KillsBeforeRound),
        Member("IncomePerSecond", &PlayerData::IncomePerSecond));
  }
  friend bool operator==(const PlayerData&, const PlayerData&) = default;
};

}  // namespace Plugins::Code::User
