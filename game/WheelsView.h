// Spins the car's wheels by a fixed angle per frame, faster while the tap bonus is above 1.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

#include <limits>
#include <vector>

namespace engine {
class InjectionContainer;
class SceneNode;
}  // namespace engine

namespace Plugins::Code::User {
class InputCatcher;
namespace SO {
class PlayerActionsConfig;
}
}  // namespace Plugins::Code::User

namespace Plugins::Code {

class WheelsView : public engine::Component {
 public:
  void Inject(engine::InjectionContainer& c) override;
  void OnCreate() override;
  void OnUpdate(float deltaTime) override;

  const std::vector<engine::Handle<engine::SceneNode>>& Wheels() const { return wheels; }

 private:
  std::vector<engine::Handle<engine::SceneNode>> wheels;
  // The turn of one frame and the speed it was worked out for (none yet: NaN equals nothing).
  engine::Vec3 _turnFor{std::numeric_limits<float>::quiet_NaN()};
  engine::Quat _turn = engine::QuatIdentity();
  const User::SO::PlayerActionsConfig* config = nullptr;
  engine::Handle<User::InputCatcher> inputCatcher;
};

}  // namespace Plugins::Code
