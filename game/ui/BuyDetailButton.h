// The button that buys a first-level detail: shows the price and is interactable only while
// the player can pay and the board has a free cell.
#pragma once

#include "engine/core/Component.h"

namespace engine {
class InjectionContainer;
class TextLabel;
class UIButton;
}  // namespace engine

namespace Plugins::Code::User {
class PlayerDataHolder;
}
namespace Plugins::Code::Merge {
class DetailGrid;
}

namespace Plugins::Code::UI {

class BuyDetailButton : public engine::Component {
 public:
  // Authored.
  engine::Handle<engine::UIButton> button;
  engine::Handle<engine::TextLabel> text;

  void Inject(engine::InjectionContainer& c) override;
  void OnStart() override;

 private:
  bool HasEnoughMoney() const;
  void UpdatePriceText();
  void UpdateButton(float money);
  void TryBuyDetail();
  void FreeSlotsChanged(int count);

  Merge::DetailGrid* detailGrid = nullptr;
  User::PlayerDataHolder* playerDataHolder = nullptr;
};

}  // namespace Plugins::Code::UI
