#include "app/RunSummary.h"

#include "app/RunTally.h"
#include "app/Version.h"
#include "engine/core/Scene.h"
#include "engine/platform/PreferenceStoreService.h"
#include "persistent_storage/Json.h"
#include "game/player/PlayerDataHolder.h"
#include "game/storage/PlayerStorageObject.h"
#include "game/weapons/WelcomeBack.h"
#include "scenes/GameSceneProbe.h"

namespace app {
namespace {

using PersistentStorage::Json;

// The stored text as JSON; text that does not parse is kept as a string, so the summary
// still shows what the store holds. A record that could not be saved is null: the summary
// claims no progress that is not on disk.
Json StoredRecord(engine::Scene& scene, std::string_view key) {
  auto* service = scene.FindService<engine::PreferenceStoreService>();
  if (!service) return nullptr;
  const std::string* text = service->Store().Find(key);
  if (!text) return nullptr;
  for (const auto& unsaved : service->Store().UnsavedKeys())
    if (unsaved == key) return nullptr;
  std::string error;
  if (auto json = PersistentStorage::ParseJson(*text, error)) return std::move(*json);
  return *text;
}

}  // namespace

std::string BuildRunSummary(engine::Scene& scene, scenes::GameSceneProbe* probe, const RunTally* tally, int64_t frames,
                            double wallSeconds) {
  Json out = Json::object();
  out["version"] = Version();
  out["frames"] = frames;
  out["simSeconds"] = scene.Time().TimeSinceStart();
  out["wallSeconds"] = wallSeconds;
  out["record"] = StoredRecord(scene, probe ? Plugins::Code::StorageObjects::PlayerStorageObject::kPrefKey : std::string_view("PlayerData"));
  Json board = Json::array();
  Json boxPanel = Json::array();
  Json enemy = nullptr;
  bool bonusShown = false;
  Json lesson = nullptr;
  if (probe) {
    for (const auto& level : probe->BoardLevels()) board.push_back(level ? Json(*level) : Json(nullptr));
    for (int level : probe->BoxPanelLevels()) boxPanel.push_back(level);
    if (auto e = probe->EnemyOnRoad()) {
      enemy = Json::object();
      enemy["order"] = e->order;
      enemy["hp"] = e->hp;
      enemy["startHp"] = e->startHp;
    }
    bonusShown = probe->BonusChoiceShown();
    if (const char* l = probe->Lesson()) lesson = l;
  }
  out["board"] = std::move(board);
  out["boxPanel"] = std::move(boxPanel);
  out["enemy"] = std::move(enemy);
  out["bonusChoiceShown"] = bonusShown;
  out["lesson"] = std::move(lesson);
  out["tally"] = tally ? tally->ToJson() : Json(nullptr);
  // What time away paid in this run (the last absence that earned, and the sum of all).
  Json welcome = nullptr;
  if (auto* welcomeBack = probe ? scene.FindComponent<Plugins::Code::User::Weapons::WelcomeBack>() : nullptr) {
    welcome = Json::object();
    const auto& last = welcomeBack->LastCredit();
    welcome["credited"] = welcomeBack->TotalCredited();
    welcome["secondsAway"] = last ? last->secondsAway : 0;
    welcome["secondsCounted"] = last ? last->secondsCounted : 0;
    welcome["ratePerSecond"] = last ? last->ratePerSecond : 0.0;
  }
  out["welcomeBack"] = std::move(welcome);
  auto* service = scene.FindService<engine::PreferenceStoreService>();
  const auto* holder = scene.FindComponent<Plugins::Code::User::PlayerDataHolder>();
  const bool heldBack = holder && holder->HoldsBackForContent();
  // The record on disk is not this run's when it was held back: the summary claims none.
  if (heldBack) out["record"] = nullptr;
  out["saved"] = !heldBack && (!service || service->Store().UnsavedKeys().empty());
  return out.dump();
}

}  // namespace app
