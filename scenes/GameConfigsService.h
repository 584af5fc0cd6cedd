// Owns the game scene's configuration records for as long as the scene lives, so the
// const pointers that components and the composition root keep stay valid.
#pragma once

#include "engine/core/SceneService.h"
#include "scenes/GameConfigs.h"

#include <utility>

namespace scenes {

class GameConfigsService : public engine::SceneService {
 public:
  GameConfigsService(engine::Scene&, GameConfigs configs) : configs_(std::move(configs)) {}

  const GameConfigs& Configs() const { return configs_; }

 private:
  GameConfigs configs_;
};

}  // namespace scenes
