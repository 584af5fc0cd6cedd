// A debugging aid: keys Q, W, E and R set the time scale to 1, 2, 5 and 10.
#pragma once

#include "engine/core/Component.h"

namespace Plugins::Code {

class TimeHelper : public engine::Component {
 public:
  void OnUpdate(float deltaTime) override;
};

}  // namespace Plugins::Code
