// Owns the game scene's configuration records for as long as the scene lives, so the
// const pointers that components keep stay valid; the composition root shares them.
#pragma once

#include "engine/core/SceneService.h"
#include "scenes/GameConfigs.h"

#include <memory>
#include <utility>

namespace scenes {

class GameConfigsService : public engine::SceneService {
 public:
  GameConfigsService(engine::Scene&, GameConfigs configs)
      : configs_(std::make_shared<const GameConfigs>(std::move(configs))) {}

  engine::FrameStages Stages() const override { return engine::kNoStage; }
  const GameConfigs& Configs() const { return *configs_; }
  // One record of the set, sharing the ownership of the whole set.
  template <class T>
  std::shared_ptr<const T> Share(const T& record) const {
    return std::shared_ptr<const T>(configs_, &record);
  }

 private:
  std::shared_ptr<const GameConfigs> configs_;
};

}  // namespace scenes
