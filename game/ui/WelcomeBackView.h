// The welcome-back screen: when time away was credited, a panel over the game says how long the
// player was away and what it earned ("Away 3h 12m", "+1.23K$"); its button closes it. The
// money is in the record before the panel shows: closing it only closes it.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <string>

namespace engine {
class SceneNode;
class TextLabel;
class UIButton;
}  // namespace engine

namespace Plugins::Code::User {
struct AwayCredit;
namespace Weapons {
class WelcomeBack;
}
}  // namespace Plugins::Code::User

namespace Plugins::Code::UI {

class WelcomeBackView : public engine::Component {
 public:
  // Authored.
  engine::Handle<User::Weapons::WelcomeBack> welcomeBack;
  engine::Handle<engine::TextLabel> awayText;
  engine::Handle<engine::TextLabel> amountText;
  engine::Handle<engine::UIButton> collectButton;
  std::string awayFormat = "Away {0}";  // {0}: the time away (NumberFormat::Duration)
  std::string amountFormat = "+{0:short}$";

  bool IsShown() const;
  void Show(const User::AwayCredit& credit);
  void Hide();

  void OnCreate() override;
};

}  // namespace Plugins::Code::UI
