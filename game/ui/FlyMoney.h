// A money pop-up: shows an amount, rises and fades out, then destroys itself. Hits that
// gather into it add to the amount it shows, each with a little pop.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/tween/Tween.h"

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
  float punch = 1.2f;      // its size for a moment when an amount is added
  float punchTime = 0.12f;

  void Init(double count);
  void Add(double count);
  double Total() const { return _total; }

 private:
  double _total = 0.0;
  engine::TweenHandle _punch;
};

}  // namespace Plugins::Code::UI
