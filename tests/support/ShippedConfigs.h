// The configuration the game ships with, loaded once: tests that play the real scene take
// their expected numbers from it, so retuning a value in assets/ does not break them.
#pragma once

#include "scenes/GameConfigs.h"
#include "tests/support/GameSceneFixture.h"

namespace testing_support {

inline const scenes::GameConfigs& ShippedConfigs() {
  static const scenes::GameConfigs configs = scenes::GameConfigs::Load(GameSceneFixture::GameAssetsDir());
  return configs;
}

// The top levels of the shipped content (0-based), for tests that need "the highest": a 13th
// level added to the data moves them with it.
inline int ShippedTopDetailLevel() { return static_cast<int>(ShippedConfigs().content.details.levels.size()) - 1; }
inline int ShippedTopWeaponLevel() { return ShippedConfigs().weapons.back().Level(); }
inline int ShippedTopCarLevel() { return static_cast<int>(ShippedConfigs().content.car.stages.size()) - 1; }

}  // namespace testing_support
