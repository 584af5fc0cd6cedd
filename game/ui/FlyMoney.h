// A money pop-up: shows an amount, rises and fades out, then destroys itself.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class TextLabel;
}

namespace Plugins::Code::UI {

class FlyMoney : public engine::Component {
 public:
  // Authored.
  engine::Handle<engine::TextLabel> moneyPlace;
  float fadeTime = 0.f;    // seconds of both the fade and the rise
  float upOffset = 100.f;  // how far it rises, in screen pixels

  void Init(double count);
};

}  // namespace Plugins::Code::UI
