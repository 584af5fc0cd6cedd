// The button that buys a first-level part: shows the price and is interactable only while the
// workshop would sell (Merge::Workshop decides and buys).
#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameEvent.h"

#include <vector>

namespace engine {
class InjectionContainer;
class SceneNode;
class TextLabel;
class UIButton;
}  // namespace engine

namespace Plugins::Code::User {
class PlayerDataHolder;
}
namespace Plugins::Code::User::Upgrades {
class WorkshopProgress;
}
namespace Plugins::Code::Merge {
class DetailGrid;
class Workshop;
}  // namespace Plugins::Code::Merge

namespace Plugins::Code::UI {

class BuyDetailButton : public engine::Component {
 public:
  // Authored.
  engine::Handle<engine::UIButton> button;
  engine::Handle<engine::TextLabel> text;
  // Once the workshop is complete (nothing left to sell) these are hidden and `complete`,
  // a label saying so, is shown on the dimmed button.
  std::vector<engine::Handle<engine::SceneNode>> hiddenWhenComplete;
  engine::Handle<engine::SceneNode> complete;

  // Raised after a purchase: paid, the next price raised, the detail on the board.
  engine::GameEvent<> OnBought;

  void Inject(engine::InjectionContainer& c) override;
  void OnStart() override;

 private:
  bool HasEnoughMoney() const;
  void UpdatePriceText();
  void UpdateButton(double money);
  void TryBuyDetail();
  void FreeSlotsChanged(int count);
  void WorkshopCompleted();
  bool Complete() const;
  void ShowCompleteState();

  engine::Handle<Merge::DetailGrid> detailGrid;
  engine::Handle<User::PlayerDataHolder> playerDataHolder;
  engine::Handle<User::Upgrades::WorkshopProgress> workshopProgress;
  engine::Handle<Merge::Workshop> workshop;  // buys; this button only shows and forwards
};

}  // namespace Plugins::Code::UI
