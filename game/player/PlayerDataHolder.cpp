#include "game/player/PlayerDataHolder.h"

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/di/InjectionContainer.h"
#include "engine/platform/PreferenceStoreService.h"
#include "game/player/PlayerDataConfig.h"
#include "game/player/PlayerDataRepair.h"
#include "persistent_storage/JsonCodec.h"
#include "persistent_storage/PersistentStorage.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

namespace Plugins::Code::User {

using PersistentStorage::PersistentStorage;

void PlayerDataHolder::Inject(engine::InjectionContainer& container) {
  playerDataConfig = &container.Resolve<SO::PlayerDataConfig>();
}

void PlayerDataHolder::OnCreate() {
  OnMoneyChanged.Clear();
  OnMoneyEarned.Clear();
  OnCarLevelChanged.Clear();
  if (!playerDataConfig) engine::Log::Error("PlayerDataHolder: no PlayerDataConfig was injected; a new game starts from zero");
  OnRoundStarted.Clear();
  const SO::PlayerDataConfig config = playerDataConfig ? *playerDataConfig : SO::PlayerDataConfig();
  User::PlayerData defaults = NewGameRecord();

  _playerStorageObject = PersistentStorage::Load(StorageObjects::PlayerStorageObject(std::move(defaults)), Store());
  // The grid rebuilds its cells from this list without checking it: a stored record that
  // lacks it, or holds null, gets an empty one.
  auto& data = _playerStorageObject->Data();
  if (!data.Details) data.Details.emplace();
  // A record may read well and still break the game (edited by hand, written by an older
  // build): its unsound values are repaired before anything reads them.
  LogRepairs(PlayerDataRepair::Repair(data, {.money = static_cast<double>(config.Money()),
                                             .incomeMultiplier = config.StartEnemyDeathBonusMultiplier(),
                                             .fireRateMultiplier = config.StartFireRateMultiplier()}));
}

User::PlayerData PlayerDataHolder::NewGameRecord() const {
  const SO::PlayerDataConfig config = playerDataConfig ? *playerDataConfig : SO::PlayerDataConfig();
  User::PlayerData defaults;
  defaults.CarLevel = config.CarLevel();
  defaults.WeaponLevel = config.WeaponLevel();
  defaults.Money = static_cast<double>(config.Money());
  defaults.CurrentDetailPrice = config.StartDetailCost();
  defaults.IncomeMultiplier = config.StartEnemyDeathBonusMultiplier();
  defaults.FireRateMultiplier = config.StartFireRateMultiplier();
  defaults.EnemyKilled = 0;
  defaults.LastEnemyOrder = 0;
  defaults.Details.emplace();
  defaults.DetailsInTrash.emplace();
  return defaults;
}

void PlayerDataHolder::StartNextRound(float incomeMultiplier, float fireRateMultiplier) {
  User::PlayerData& data = PlayerData();
  const User::PlayerData fresh = NewGameRecord();
  // Member by member, so that whatever else the record keeps (the lessons seen, times) stays.
  data.KillsBeforeRound = PlayerDataRepair::SaturatingAdd(data.KillsBeforeRound, data.EnemyKilled);
  data.Round = PlayerDataRepair::SaturatingAdd(data.Round, 1);
  data.WeaponLevel = fresh.WeaponLevel;
  data.CarLevel = fresh.CarLevel;
  data.Money = fresh.Money;
  data.CurrentDetailPrice = fresh.CurrentDetailPrice;
  // A multiplier that is no number or not above zero would stop the weapon or the income.
  data.IncomeMultiplier = incomeMultiplier > 0.f ? PlayerDataRepair::AddMultiplier(0.f, incomeMultiplier) : fresh.IncomeMultiplier;
  data.FireRateMultiplier =
      fireRateMultiplier > 0.f ? PlayerDataRepair::AddMultiplier(0.f, fireRateMultiplier) : fresh.FireRateMultiplier;
  data.EnemyKilled = 0;
  data.LastEnemyOrder = 0;
  // The round starts from the first weapon: time away is paid at its rate, measured anew.
  data.IncomePerSecond = 0.0;
  data.Details = fresh.Details;
  data.DetailsInTrash = fresh.DetailsInTrash;
  Save();
  // The round first: a listener that follows the money can tell the reset from a purchase.
  OnRoundStarted.Raise(data.Round);
  OnMoneyChanged.Raise(data.Money);
}

int64_t PlayerDataHolder::LifetimeKills() {
  return static_cast<int64_t>(PlayerData().KillsBeforeRound) + PlayerData().EnemyKilled;
}

int32_t PlayerDataHolder::UnlockKills() {
  const User::PlayerData& data = PlayerData();
  if (data.Round <= 1 || !(_unlockBoostPerRound > 0.f)) return data.EnemyKilled;
  const double weight = 1.0 + static_cast<double>(_unlockBoostPerRound) * static_cast<double>(data.Round - 1);
  const double counted = std::floor(static_cast<double>(data.EnemyKilled) * weight + 0.5);
  return counted >= static_cast<double>(std::numeric_limits<int32_t>::max()) ? std::numeric_limits<int32_t>::max()
                                                                             : static_cast<int32_t>(counted);
}

// Joins the notes into one log entry, with "; " only between them: two repairs read "Money: NaN ->
// 0; CarLevel: -1 -> 0".
void PlayerDataHolder::LogRepairs(const std::vector<std::string>& repairs) {
  if (repairs.empty()) return;
  std::string text;
  for (const auto& repair : repairs) text += (text.empty() ? "" : "; ") + repair;
  engine::Log::Error("PlayerDataHolder: the stored record held values the game cannot play; repaired " + text);
}

void PlayerDataHolder::KeepDetailLevelsWithin(int maxLevel) {
  // A level below 0 is a fault of the record and repaired on disk too; one above the content's
  // highest is only more than this content has.
  auto above = [&](int32_t level) { return level > std::max(maxLevel, 0); };
  auto& data = PlayerData();
  int32_t highest = -1;
  if (data.Details)
    for (const auto& slot : *data.Details)
      if (slot.DetailLevel && above(*slot.DetailLevel)) highest = std::max(highest, *slot.DetailLevel);
  if (data.DetailsInTrash)
    for (int32_t level : *data.DetailsInTrash)
      if (above(level)) highest = std::max(highest, level);
  if (highest >= 0)
    HoldBackForContent("a detail of Lv." + std::to_string(highest + 1) + " (the content's highest is Lv." +
                       std::to_string(std::max(maxLevel, 0) + 1) + ")");
  LogRepairs(PlayerDataRepair::KeepDetailLevelsWithin(data, maxLevel));
}

void PlayerDataHolder::HoldBackForContent(const std::string& what) {
  if (!_heldBackForContent)
    engine::Log::Error("PlayerDataHolder: the save holds more than the content played has (" + what +
                       "); it is played lowered to fit, and the stored record is left as it is: this run's progress "
                       "is not saved (to try content on a save, play a copy: --assets COPY --save COPY.sqlite3)");
  _heldBackForContent = true;
}

User::PlayerData& PlayerDataHolder::PlayerData() {
  if (!_playerStorageObject) throw std::logic_error("PlayerDataHolder: the record is read before it was loaded");
  return _playerStorageObject->Data();
}

engine::PreferenceStore& PlayerDataHolder::Store() const {
  return GetScene().Service<engine::PreferenceStoreService>().Store();
}

void PlayerDataHolder::Save(engine::PreferenceStore::Urgency urgency) {
  if (!_playerStorageObject) throw std::logic_error("PlayerDataHolder: saving before the record was loaded");
  if (_heldBackForContent) return;  // the stored record holds more than this one (see HoldBackForContent)
  if (_batchDepth > 0) {
    _batchAsked = true;
    if (urgency == engine::PreferenceStore::Urgency::Now) _batchUrgency = urgency;
    return;
  }
  if (_saveClock)
    if (const auto now = _saveClock->NowUnixSeconds()) {
      // Never back: a clock set back and then forward again must not pay the same hours twice.
      int64_t& last = _playerStorageObject->Data().LastSaveTime;
      last = std::max(last, *now);
    }
  // Every hit saves, while the board and the box change only when a detail moves: their
  // texts are kept and used again as long as they hold the same levels.
  PersistentStorage::Save(*_playerStorageObject, Store(), _text, urgency);
}

void PlayerDataHolder::EndSaveBatch() {
  if (--_batchDepth > 0 || !_batchAsked) return;
  const auto urgency = _batchUrgency;
  _batchAsked = false;
  _batchUrgency = engine::PreferenceStore::Urgency::CanWait;
  Save(urgency);
}

void PlayerDataHolder::KeepSaveTimeBy(std::shared_ptr<const WallClock> clock) { _saveClock = std::move(clock); }

void PlayerDataHolder::SettleTimeAway(double credit) {
  if (credit > 0.0) PlayerData().Money = PlayerDataRepair::AddMoney(PlayerData().Money, credit);
  Save();
  OnMoneyChanged.Raise(PlayerData().Money);
}

// With isSave false a caller can make several changes and write the record once at the end.
void PlayerDataHolder::SaveIf(bool isSave) {
  if (isSave) Save();
}

void PlayerDataHolder::AddDeadEnemy(bool isSave) {
  PlayerData().EnemyKilled = PlayerDataRepair::SaturatingAdd(PlayerData().EnemyKilled, 1);
  SaveIf(isSave);
}

void PlayerDataHolder::AddDetailInTrash(int level, bool isSave) {
  auto& trash = PlayerData().DetailsInTrash;
  if (!trash) trash.emplace();
  trash->push_back(level);
  SaveIf(isSave);
}

// Equal levels may occur several times and one goes per call: removing 2 from [2, 5, 2] leaves [5,
// 2].
void PlayerDataHolder::RemoveDetailInTrash(int level, bool isSave) {
  auto& trash = PlayerData().DetailsInTrash;
  if (!trash) trash.emplace();
  if (auto it = std::find(trash->begin(), trash->end(), level); it != trash->end()) trash->erase(it);
  SaveIf(isSave);
}

void PlayerDataHolder::RemoveMoney(int64_t money, bool isSave) {
  PlayerData().Money = PlayerDataRepair::AddMoney(PlayerData().Money, -static_cast<double>(money));
  SaveIf(isSave);
  OnMoneyChanged.Raise(PlayerData().Money);
}

void PlayerDataHolder::AddMoney(double money, bool isSave) {
  PlayerData().Money = PlayerDataRepair::AddMoney(PlayerData().Money, money);
  SaveIf(isSave);
  OnMoneyChanged.Raise(PlayerData().Money);
}

void PlayerDataHolder::EarnMoney(double money, engine::PreferenceStore::Urgency urgency) {
  PlayerData().Money = PlayerDataRepair::AddMoney(PlayerData().Money, money);
  Save(urgency);
  OnMoneyChanged.Raise(PlayerData().Money);
  OnMoneyEarned.Raise(money);
}

void PlayerDataHolder::SaveDetailsGrid(std::vector<User::PlayerData::SlotData> grid, bool isSave) {
  PlayerData().Details = std::move(grid);
  SaveIf(isSave);
}

void PlayerDataHolder::AddEnemyDeathBonusMultiplier(float count, bool isSave) {
  PlayerData().IncomeMultiplier = PlayerDataRepair::AddMultiplier(PlayerData().IncomeMultiplier, count);
  SaveIf(isSave);
}

void PlayerDataHolder::SetLastEnemyOrder(int order, bool isSave) {
  PlayerData().LastEnemyOrder = order;
  SaveIf(isSave);
}

void PlayerDataHolder::AddFireRateMultiplier(float count, bool isSave) {
  PlayerData().FireRateMultiplier = PlayerDataRepair::AddMultiplier(PlayerData().FireRateMultiplier, count);
  SaveIf(isSave);
}

void PlayerDataHolder::AddDetailsCost(bool isSave) {
  const int step = playerDataConfig ? playerDataConfig->AdditionalDetailCost() : 0;
  PlayerData().CurrentDetailPrice = PlayerDataRepair::AddPrice(PlayerData().CurrentDetailPrice, step);
  SaveIf(isSave);
  OnMoneyChanged.Raise(PlayerData().Money);
}

void PlayerDataHolder::AddCarLevel(bool isSave) {
  PlayerData().CarLevel = PlayerDataRepair::SaturatingAdd(PlayerData().CarLevel, 1);
  SaveIf(isSave);
  OnCarLevelChanged.Raise(PlayerData().CarLevel);
}

void PlayerDataHolder::AddWeaponLevel(bool isSave) {
  PlayerData().WeaponLevel = PlayerDataRepair::SaturatingAdd(PlayerData().WeaponLevel, 1);
  SaveIf(isSave);
}

// Stores the level as given, without a bound; a negative one is raised to 0 by the repair at the
// next load.
void PlayerDataHolder::SetWeaponLevel(int level, bool isSave) {
  PlayerData().WeaponLevel = level;
  SaveIf(isSave);
}

}  // namespace Plugins::Code::User
