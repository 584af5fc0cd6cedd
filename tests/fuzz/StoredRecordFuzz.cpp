// libFuzzer target: any text stored under the progress key, and any text of a configuration
// asset, must load without crashing, hanging or leaking, and the repaired record is playable.
// Built only with clang (see tests.cmake).
#include "engine/core/Log.h"
#include "engine/platform/PreferenceStore.h"
#include "game/car/PlayerActionsConfig.h"
#include "game/merge/MergeConfig.h"
#include "game/player/PlayerDataRepair.h"
#include "game/storage/PlayerStorageObject.h"
#include "persistent_storage/ConfigAssets.h"
#include "persistent_storage/PersistentStorage.h"

#include <cstddef>
#include <cstdint>
#include <cmath>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool quiet = [] {
    engine::Log::SetSink([](const engine::LogEntry&) {});
    return true;
  }();
  (void)quiet;
  const std::string text(reinterpret_cast<const char*>(data), size);

  using Plugins::Code::StorageObjects::PlayerStorageObject;
  using PersistentStorage::PersistentStorage;
  auto store = engine::PreferenceStore::InMemory();
  store->SetString(PlayerStorageObject::kPrefKey, text);
  PlayerStorageObject object = PersistentStorage::Load(PlayerStorageObject(Plugins::Code::User::PlayerData{}), *store);
  const bool kept = store->HasKey(PersistentStorage::UnreadableKey(PlayerStorageObject::kPrefKey));
  if (kept && store->GetString(PersistentStorage::UnreadableKey(PlayerStorageObject::kPrefKey)) !=
                  text.substr(0, PersistentStorage::kMaxUnreadableBytes))
    std::abort();
  // After the repair every value is one the game can play.
  {
    using Plugins::Code::User::PlayerDataRepair;
    auto& d = object.Data();
    PlayerDataRepair::Repair(d, {});
    if (!std::isfinite(d.Money) || std::fabs(d.Money) > PlayerDataRepair::kMaxMoney) std::abort();
    if (!(d.IncomeMultiplier > 0.f) || !(d.FireRateMultiplier > 0.f)) std::abort();
    if (d.IncomeMultiplier > PlayerDataRepair::kMaxMultiplier || d.FireRateMultiplier > PlayerDataRepair::kMaxMultiplier)
      std::abort();
    if (d.CurrentDetailPrice < 0 || d.WeaponLevel < 0 || d.CarLevel < 0 || d.EnemyKilled < 0 || d.LastEnemyOrder < 0)
      std::abort();
    if (!PlayerDataRepair::Repair(d, {}).empty()) std::abort();  // a repaired record needs no more
  }
  // What was read saves and reads back to the same text.
  PersistentStorage::Save(object, *store);
  const std::string saved = store->GetString(PlayerStorageObject::kPrefKey);
  PlayerStorageObject again = PersistentStorage::Load(PlayerStorageObject(Plugins::Code::User::PlayerData{}), *store);
  PersistentStorage::Save(again, *store);
  if (store->GetString(PlayerStorageObject::kPrefKey) != saved) std::abort();

  try {
    ::PersistentStorage::ConfigAssets::FromText<Plugins::Code::Levels::Configs::MergeConfig>(text, "fuzz");
  } catch (const ::PersistentStorage::ConfigError&) {
  }
  try {
    ::PersistentStorage::ConfigAssets::FromText<Plugins::Code::User::SO::PlayerActionsConfig>(text, "fuzz");
  } catch (const ::PersistentStorage::ConfigError&) {
  }
  return 0;
}
