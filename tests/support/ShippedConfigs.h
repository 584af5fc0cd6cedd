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

}  // namespace testing_support
