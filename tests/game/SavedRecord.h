// A saved game to start the real scene from: lessons done (so the hand stays out of the
// way), `money` to spend, the board holding `levels` in slot order (x-major over the 4 x 3
// board), the box holding `trash`, the weapon at `weaponLevel`.
#pragma once

#include "game/storage/PlayerData.h"
#include "persistent_storage/JsonCodec.h"
#include "support/GameSceneFixture.h"

#include <optional>
#include <vector>

namespace saved_record {

inline testing_support::GameSceneFixture::Options Saved(float money, std::vector<std::optional<int>> levels = {},
                                                        std::vector<int32_t> trash = {}, int weaponLevel = 0) {
  Plugins::Code::User::PlayerData data;
  data.Money = money;
  data.CurrentDetailPrice = 10;
  data.IncomeMultiplier = 1.f;
  data.FireRateMultiplier = 1.f;
  data.WeaponLevel = weaponLevel;
  data.TapWasShown = data.DetailMergeTutorialWasShown = data.WeaponMergeTutorialWasShown = data.BoxTutorialWasShown = true;
  data.Details.emplace();
  for (size_t i = 0; i < levels.size(); ++i)
    data.Details->push_back({engine::Vec3i(static_cast<int>(i) / 3, 0, static_cast<int>(i) % 3), levels[i]});
  data.DetailsInTrash = std::move(trash);
  testing_support::GameSceneFixture::Options options;
  options.storedRecord = PersistentStorage::ToJson(data);
  return options;
}

}  // namespace saved_record
