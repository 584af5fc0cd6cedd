#include "app/RunTally.h"

#include "engine/core/Scene.h"
#include "game/merge/Detail.h"
#include "game/merge/DetailGrid.h"
#include "game/merge/Slot.h"
#include "game/player/PlayerDataHolder.h"
#include "game/storage/PlayerData.h"
#include "scenes/GameSceneProbe.h"

#include <algorithm>

namespace app {
namespace {

int HighestOnBoard(const Plugins::Code::Merge::DetailGrid& grid) {
  int highest = -1;
  for (const auto& slot : grid.Slots())
    if (const auto* detail = slot->Detail(); detail && !detail->IsPendingDestroy())
      highest = std::max(highest, detail->Level());
  return highest;
}

}  // namespace

RunTally::RunTally(scenes::GameSceneProbe& probe) : probe_(probe), holder_(probe.Holder()), grid_(probe.Grid()) {
  if (const auto* record = probe_.Record()) {
    lastMoney_ = record->Money;
    kills_ = record->EnemyKilled;
    lastIncome_ = record->IncomeMultiplier;
    lastFireRate_ = record->FireRateMultiplier;
    weapon_ = record->WeaponLevel;
    car_ = record->CarLevel;
    enemy_ = record->LastEnemyOrder;
  }
  // Every change of the money is announced with the new amount, one change at a time, so the
  // step from the last amount is exactly what one hit, kill or purchase moved.
  if (auto* holder = holder_.Get()) {
    moneyListener_ = holder->OnMoneyChanged.Add([this](double money) { OnMoneyChanged(money); });
    roundListener_ = holder->OnRoundStarted.Add([this](int) { OnRoundStarted(); });
  }
  if (auto* grid = grid_.Get()) {
    detail_ = HighestOnBoard(*grid);
    // A merged detail can go onto the weapon a few frames later: the board is read when a cell
    // changes, not now and then.
    boardListener_ = grid->FreeSlotsChanged.Add([this](int freeSlots) { OnBoardChanged(freeSlots); });
    mergeListener_ = grid->OnMerged.Add([this](Plugins::Code::Merge::Detail&) { OnMerged(); });
  }
}

RunTally::~RunTally() {
  if (auto* holder = holder_.Get()) {
    holder->OnMoneyChanged.Remove(moneyListener_);
    holder->OnRoundStarted.Remove(roundListener_);
  }
  if (auto* grid = grid_.Get()) {
    grid->FreeSlotsChanged.Remove(boardListener_);
    grid->OnMerged.Remove(mergeListener_);
  }
}

double RunTally::Now() const { return probe_.Scene().Time().TimeSinceStart(); }

void RunTally::Reach(const char* kind, int level, int& highest) {
  if (level <= highest) return;
  highest = level;
  reached_.push_back({kind, level, Now()});
}

void RunTally::OnMoneyChanged(double money) {
  const double step = money - lastMoney_;
  lastMoney_ = money;
  if (step > 0.0) {
    moneyEarned_ += step;
  } else if (step < 0.0) {
    moneySpent_ += -step;
    ++purchases_;
    purchaseTimes_.push_back(static_cast<float>(Now()));
  }
}

// A rebuild sets the money back to a new game's (announced after the round): no purchase.
void RunTally::OnRoundStarted() {
  if (const auto* record = probe_.Record()) lastMoney_ = record->Money;
}

void RunTally::OnBoardChanged(int) {
  if (auto* grid = grid_.Get()) Reach("detail", HighestOnBoard(*grid), detail_);
}

void RunTally::OnMerged() { ++merges_; }

void RunTally::AfterFrame() {
  const auto* record = probe_.Record();
  if (!record) return;
  // A new round starts the weapon, the car and the round's kills again from the start: its
  // stages are reached anew, and the kills before it stay counted.
  const bool newRound = record->EnemyKilled < kills_ || record->WeaponLevel < weapon_ || record->CarLevel < car_;
  if (newRound) {
    reached_.push_back({"round", ++rounds_, Now()});
    weapon_ = record->WeaponLevel;
    car_ = record->CarLevel;
    enemy_ = record->LastEnemyOrder;
    detail_ = -1;
    kills_ = record->EnemyKilled;
  }
  for (int k = kills_; k < record->EnemyKilled; ++k) killTimes_.push_back(static_cast<float>(Now()));
  killCount_ += std::max(0, record->EnemyKilled - kills_);
  kills_ = record->EnemyKilled;
  // A bonus pick shows only as its multiplier moving (a detail pick as a new detail); the
  // boost of a new round is no pick.
  if (!newRound && record->IncomeMultiplier != lastIncome_) ++incomeBonuses_;
  if (!newRound && record->FireRateMultiplier != lastFireRate_) ++fireRateBonuses_;
  lastIncome_ = record->IncomeMultiplier;
  lastFireRate_ = record->FireRateMultiplier;
  Reach("weapon", record->WeaponLevel, weapon_);
  Reach("car", record->CarLevel, car_);
  Reach("enemy", record->LastEnemyOrder, enemy_);
}

PersistentStorage::Json RunTally::ToJson() const {
  using PersistentStorage::Json;
  Json out = Json::object();
  out["kills"] = killCount_;
  out["moneyEarned"] = moneyEarned_;
  out["moneySpent"] = moneySpent_;
  out["purchases"] = purchases_;
  out["merges"] = merges_;
  out["incomeBonuses"] = incomeBonuses_;
  out["fireRateBonuses"] = fireRateBonuses_;
  Json reached = Json::array();
  for (const Reached& r : reached_) {
    Json entry = Json::object();
    entry["kind"] = r.kind;
    entry["level"] = r.level;
    entry["simSeconds"] = r.simSeconds;
    reached.push_back(std::move(entry));
  }
  out["reached"] = std::move(reached);
  auto times = [](const std::vector<float>& from) {
    Json list = Json::array();
    for (float t : from) list.push_back(t);
    return list;
  };
  out["killTimes"] = times(killTimes_);
  out["purchaseTimes"] = times(purchaseTimes_);
  return out;
}

}  // namespace app
