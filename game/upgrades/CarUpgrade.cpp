/*
 * Keeps the car's visible stage in step with the level in the player's record. OnStart gathers the
 * markers on its node and below into _carParts, and the other methods work from that list, so it
 * has to run before them. Upgrade climbs from _currentLevel and moves the record along with it,
 * while ShowSavedLevel follows a record that was changed elsewhere. _currentLevel mirrors the
 * record's level, and Upgrade relies on the two agreeing when it begins.
 */
#include "game/upgrades/CarUpgrade.h"

#include "engine/core/Log.h"
#include "engine/core/SceneNode.h"
#include "engine/di/InjectionContainer.h"
#include "engine/ui/TextLabel.h"
#include "game/base/NumberFormat.h"
#include "game/player/PlayerDataHolder.h"
#include "game/upgrades/CarUpgradableMarker.h"

#include <algorithm>
#include <climits>
#include <string>

namespace Plugins::Code::User::Upgrades {

void CarUpgrade::Inject(engine::InjectionContainer& c) { dataHolder = c.Resolve<PlayerDataHolder>(); }

void CarUpgrade::OnStart() {
  _carParts.clear();
  GetCarParts(Node());
  // A saved level above the last stage would keep the car from ever taking a detail again.
  int maxLevel = INT_MIN;
  for (const auto& h : _carParts)
    if (const CarUpgradableMarker* marker = h.Get()) maxLevel = std::max(maxLevel, marker->Level);
  // INT_MIN means no live marker was found; the saved level is then left as it is.
  if (maxLevel != INT_MIN && dataHolder->PlayerData().CarLevel > maxLevel) {
    engine::Log::Error("CarUpgrade: the saved car level " + std::to_string(dataHolder->PlayerData().CarLevel) +
                       " is above the last stage; repaired to " + std::to_string(maxLevel));
    // Has to come before CarLevel is overwritten, since the text is built from the old value.
    // Levels count from 0 but are named from 1: a saved 7 with a last stage of 4 reads "car Lv.8"
    // and "Lv.5".
    dataHolder->HoldBackForContent("car Lv." + std::to_string(dataHolder->PlayerData().CarLevel + 1) +
                                   " (the content's last stage is Lv." + std::to_string(maxLevel + 1) + ")");
    dataHolder->PlayerData().CarLevel = maxLevel;
    dataHolder->Save();
  }
  _currentLevel = dataHolder->PlayerData().CarLevel;

  // Replays every level up to the saved one; markers of equal level keep their search order.
  std::vector<CarUpgradableMarker*> applied;
  for (const auto& h : _carParts)
    if (CarUpgradableMarker* marker = h.Get(); marker && marker->Level <= _currentLevel) applied.push_back(marker);
  std::stable_sort(applied.begin(), applied.end(),
                   [](const CarUpgradableMarker* a, const CarUpgradableMarker* b) { return a->Level < b->Level; });
  // Lowest level first, so where two levels touch the same part the higher one has the last word.
  for (CarUpgradableMarker* marker : applied) marker->SetActive(true);
  SetLevelText();
}

void CarUpgrade::ShowSavedLevel() {
  const int saved = dataHolder->PlayerData().CarLevel;
  std::vector<CarUpgradableMarker*> above, upTo;
  for (const auto& h : _carParts)
    if (CarUpgradableMarker* marker = h.Get()) (marker->Level > saved ? above : upTo).push_back(marker);
  // Highest first, the reverse of the order in which the levels were applied.
  std::stable_sort(above.begin(), above.end(),
                   [](const CarUpgradableMarker* a, const CarUpgradableMarker* b) { return a->Level > b->Level; });
  for (CarUpgradableMarker* marker : above) marker->SetActive(false);
  std::stable_sort(upTo.begin(), upTo.end(),
                   [](const CarUpgradableMarker* a, const CarUpgradableMarker* b) { return a->Level < b->Level; });
  for (CarUpgradableMarker* marker : upTo) marker->SetActive(true);
  _currentLevel = saved;
  SetLevelText();
}

void CarUpgrade::GetCarParts(engine::SceneNode& node) {
  // A node comes before its children, and this search order decides which marker Upgrade takes
  // when several share a level.
  if (auto* marker = node.GetComponent<CarUpgradableMarker>()) _carParts.emplace_back(marker);
  for (size_t i = 0; i < node.ChildCount(); ++i) GetCarParts(node.Child(i));
}

void CarUpgrade::SetLevelText() {
  if (levelText) levelText->SetText(UI::NumberFormat::Level(_currentLevel));
}

int CarUpgrade::MaxLevel() const {
  int maxLevel = INT_MIN;
  for (const auto& h : _carParts)
    if (const CarUpgradableMarker* marker = h.Get()) maxLevel = std::max(maxLevel, marker->Level);
  return maxLevel == INT_MIN ? -1 : maxLevel;
}

bool CarUpgrade::Upgrade(int toLevel) {
  // A car without markers has no level to take.
  int maxLevel = INT_MIN;
  for (const auto& h : _carParts)
    if (const CarUpgradableMarker* marker = h.Get()) maxLevel = std::max(maxLevel, marker->Level);
  if (maxLevel == INT_MIN || maxLevel < toLevel) return false;
  // The loop below ends on equality, so _currentLevel must start under toLevel; this test ensures
  // it as long as the record and _currentLevel agree.
  if (dataHolder->PlayerData().CarLevel >= toLevel) return false;

  // The car steps through every level on the way, saving each, so no level's parts are skipped.
  const int fromLevel = _currentLevel;
  while (_currentLevel != toLevel) {
    CarUpgradableMarker* next = nullptr;
    for (const auto& h : _carParts) {
      CarUpgradableMarker* marker = h.Get();
      if (marker && marker->Level == _currentLevel + 1) {
        next = marker;
        break;
      }
    }
    // A gap in the authored levels: the steps taken so far stay applied and saved.
    if (!next) {
      // With markers for 2 and 4 only, a car at 1 asked for 4 steps to 2, finds no 3, raises
      // OnUpgraded with 2 and returns false.
      if (_currentLevel != fromLevel) OnUpgraded.Raise(_currentLevel);
      return false;
    }
    ++_currentLevel;
    dataHolder->AddCarLevel(true);
    next->SetActive(true);
  }
  SetLevelText();
  // Raised once for the whole climb, with the final level, not once per step.
  OnUpgraded.Raise(_currentLevel);
  return true;
}

}  // namespace Plugins::Code::User::Upgrades
