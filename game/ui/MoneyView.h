// The money counter: shows the player's total as a whole number and follows every change.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class InjectionContainer;
class TextLabel;
}  // namespace engine

namespace Plugins::Code::User {
class PlayerDataHolder;
}

namespace Plugins::Code::UI {

class MoneyView : public engine::Component {
 public:
  engine::Handle<engine::TextLabel> moneyPlace;  // authored

  void Inject(engine::InjectionContainer& c) override;
  void OnStart() override;

 private:
  void ShowMoney(float money);

  engine::Handle<User::PlayerDataHolder> playerDataHolder;
};

}  // namespace Plugins::Code::UI
