// How a purchase answers: what it cost rises out of the money counter ("-10$"), and the
// buy button's price punches and flashes as it changes to the next one. A view only.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/tween/Tween.h"
#include "game/ui/Callouts.h"

#include <string>

namespace engine {
class Canvas;
class SceneNode;
class TextLabel;
}  // namespace engine
namespace Plugins::Code::User {
class PlayerDataHolder;
}

namespace Plugins::Code::UI {

class BuyDetailButton;

class BuyFeedback : public engine::Component {
 public:
  // Authored.
  engine::Handle<BuyDetailButton> buyButton;
  engine::Handle<User::PlayerDataHolder> playerDataHolder;
  engine::Handle<engine::SceneNode> counter;  // the money counter
  engine::Vec2 costOffset{70.f, -56.f};        // where the cost shows from it, reference pixels
  engine::Handle<Callouts> callouts;
  engine::Handle<engine::Canvas> screen;
  CalloutStyle cost;
  std::string costText = "-{0:short}$";
  float pricePunch = 1.35f;
  float punchTime = 0.3f;
  engine::Color priceFlash{1.f, 0.95f, 0.5f, 1.f};
  float flashTime = 0.45f;  // the price's colour back from the flash

  // The price paid last (a test's handle on it).
  int64_t LastPaid() const { return _lastPaid; }

  void OnStart() override;

 private:
  void Bought();

  int64_t _price = 0;
  int64_t _lastPaid = 0;
  engine::Vec3 _priceScale{1.f};
  engine::Color _priceColor;
  engine::TweenHandle _punch, _flash;
};

}  // namespace Plugins::Code::UI
