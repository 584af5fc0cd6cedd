// Holds the player's progress record for the whole scene: loads it once at creation, lets
// every subsystem read it live and change it through the mutators, each of which can save
// the whole record at once. Money changes are announced, after the save, on OnMoneyChanged;
// money earned in combat is credited here too, and announced on OnMoneyEarned for its pop-ups.
// Values that would break the game are repaired after the load, and the mutators never
// overflow (counters stop at their ends, money and multipliers stay finite).
#pragma once

#include "engine/core/Component.h"
#include "engine/platform/PreferenceStore.h"
#include "engine/core/GameEvent.h"
#include "game/base/ExecutionOrders.h"
#include "game/storage/PlayerData.h"
#include "game/player/WallClock.h"
#include "game/storage/PlayerStorageObject.h"
#include "persistent_storage/RecordText.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class PreferenceStore;
}

namespace Plugins::Code::User {

namespace SO {
class PlayerDataConfig;
}

class PlayerDataHolder final : public engine::Component {
 public:
  // Raised with the money after every money change (and after AddDetailsCost).
  engine::GameEvent<double> OnMoneyChanged;
  // Raised with the amount after EarnMoney credited it (saved, OnMoneyChanged raised).
  engine::GameEvent<double> OnMoneyEarned;
  // Raised with the new car level after AddCarLevel (after the save): the board opens cells
  // with the car's stage.
  engine::GameEvent<int> OnCarLevelChanged;

  int ExecutionOrder() const override { return ExecutionOrders::kPlayerDataHolder; }

  void Inject(engine::InjectionContainer& container) override;
  void OnCreate() override;

  // The live record. Reading it before the creation step is a programming error (throws).
  User::PlayerData& PlayerData();
  bool IsLoaded() const { return _playerStorageObject.has_value(); }

  // Writes the whole record to the preference store, to be committed at the end of the frame
  // or, for a change that may wait (money from a hit), with the next commit; with the save
  // time, once KeepSaveTimeBy gave a clock.
  void Save(engine::PreferenceStore::Urgency urgency = engine::PreferenceStore::Urgency::Now);

  // While the returned guard lives, Save() only notes that the record changed (and the most
  // urgent urgency asked for); the guard's end saves once if anything asked. One player action
  // (a purchase: money, price and the board; a merge: two cells emptied and one filled) then
  // writes the record once instead of once per step: the store commits at the end of the frame
  // either way, so what reaches the disk is the same. Guards nest; the outermost one saves.
  class SaveBatch {
   public:
    explicit SaveBatch(PlayerDataHolder* holder) : _holder(holder) {
      if (_holder) ++_holder->_batchDepth;
    }
    ~SaveBatch() {
      if (_holder) _holder->EndSaveBatch();
    }
    SaveBatch(const SaveBatch&) = delete;
    SaveBatch& operator=(const SaveBatch&) = delete;

   private:
    PlayerDataHolder* _holder;
  };
  [[nodiscard]] SaveBatch BatchSaves() { return SaveBatch(this); }

  // Time away. Until this is called the record's LastSaveTime stays as loaded, so whatever
  // saves during start-up does not hide the absence; from then on every save writes the
  // clock's time into it (a clock that tells no time writes none), never moving it back: while
  // the clock is set back the last save keeps the later time, so no hour is paid twice.
  void KeepSaveTimeBy(std::shared_ptr<const WallClock> clock);
  // Credits what an absence earned (0: nothing) and writes the clock's time as the last save
  // at once, in one save: the same absence is never paid twice. Raises OnMoneyChanged.
  void SettleTimeAway(double credit);

  void AddDeadEnemy(bool isSave = true);
  void AddDetailInTrash(int level, bool isSave = true);
  // Removes the first entry equal to `level`, if any; saves either way.
  void RemoveDetailInTrash(int level, bool isSave = true);
  void RemoveMoney(int64_t money, bool isSave = true);
  void AddMoney(double money, bool isSave = true);
  // Credits an amount earned in combat (a hit, a kill) as AddMoney does, saving the record,
  // then raises OnMoneyEarned: the rules pay here, the money pop-ups only show what was paid.
  // Any amount, also 0 or below, is credited and announced. Money from a hit comes every few
  // frames of a fight and may wait for the next commit (CanWait): a crash costs at most a
  // second of it, never a purchase, a merge or a kill.
  void EarnMoney(double money, engine::PreferenceStore::Urgency urgency = engine::PreferenceStore::Urgency::Now);
  // The given list becomes the record's list.
  void SaveDetailsGrid(std::vector<User::PlayerData::SlotData> grid, bool isSave = true);
  void AddEnemyDeathBonusMultiplier(float count, bool isSave = true);
  void SetLastEnemyOrder(int order, bool isSave = true);
  void AddFireRateMultiplier(float count, bool isSave = true);
  // Raises the detail price by the configured step; raises OnMoneyChanged with the unchanged
  // money so that price displays refresh.
  void AddDetailsCost(bool isSave = true);
  void AddCarLevel(bool isSave = true);
  void AddWeaponLevel(bool isSave = true);
  void SetWeaponLevel(int level, bool isSave = true);

  // Ends the round and starts the next from a new game's weapon, car, money, price, empty board
  // and box, and this round's kills, enemy order and hit points back at zero, with the given
  // multipliers (the next round's boost). Kept: the lessons seen and the kills of the rounds
  // so far (KillsBeforeRound). Saves, raises OnRoundStarted, then OnMoneyChanged. The checks
  // (is the round done?) and the scene's reset are the caller's (Merge::Rebuild).
  void StartNextRound(float incomeMultiplier, float fireRateMultiplier);
  // Raised with the new round after StartNextRound.
  engine::GameEvent<int> OnRoundStarted;
  // Every kill of every round.
  int64_t LifetimeKills();
  // The kill count that what comes by kills (the enemy tiers, the road looks, their moments,
  // the music) is measured against: this round's kills, each counting 1 + step x (round - 1)
  // (the sum rounded to the nearest whole), so a round that completes in fewer kills still
  // meets all of it. Round one counts its kills as they are. The rebuild rules set the step
  // from their configuration.
  int32_t UnlockKills();
  void SetUnlockBoostPerRound(float step) { _unlockBoostPerRound = step; }

  // Brings the levels of the details on the board and in the box into [0, maxLevel] (the
  // grid, which knows the highest level the content has, calls it before it builds the
  // board); what is repaired is logged.
  void KeepDetailLevelsWithin(int maxLevel);

  // The record holds more than the content played can show (a weapon or car level, a detail
  // level above its highest: a smaller --assets folder): the game plays it lowered, but the
  // stored record keeps what it holds, so from here on Save writes nothing and the run's
  // progress is not kept. `what` names the value lowered; the first call logs why.
  void HoldBackForContent(const std::string& what);
  // True once HoldBackForContent was called: the stored record is older than the one played.
  bool HoldsBackForContent() const { return _heldBackForContent; }

 private:
  void LogRepairs(const std::vector<std::string>& repairs);
  // The record of a new game: the configured start values, an empty board and box.
  User::PlayerData NewGameRecord() const;
  void SaveIf(bool isSave);
  engine::PreferenceStore& Store() const;

  const SO::PlayerDataConfig* playerDataConfig = nullptr;  // injected
  std::optional<StorageObjects::PlayerStorageObject> _playerStorageObject;
  std::shared_ptr<const WallClock> _saveClock;  // null until KeepSaveTimeBy

  // Writes the record's text, keeping the board's and the box's (see Save).
  ::PersistentStorage::RecordText<User::PlayerData> _text;
  bool _heldBackForContent = false;
  float _unlockBoostPerRound = 0.f;

  void EndSaveBatch();
  int _batchDepth = 0;
  bool _batchAsked = false;
  engine::PreferenceStore::Urgency _batchUrgency = engine::PreferenceStore::Urgency::CanWait;
};

}  // namespace Plugins::Code::User
