/*
 * Fills and opens a panel when its source raises OnCredited, and closes it on the button's click;
 * opening and closing switch the component's own node on and off, so IsShown reads that node's
 * state instead of a separate flag.
 */
#include "game/ui/WelcomeBackView.h"

#include "engine/core/SceneNode.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UIButton.h"
#include "game/base/NumberFormat.h"
#include "game/weapons/WelcomeBack.h"

namespace Plugins::Code::UI {

void WelcomeBackView::OnCreate() {
  if (engine::UIButton* button = collectButton.Get()) button->OnClick.Add(this, &WelcomeBackView::Hide);
  if (User::Weapons::WelcomeBack* source = welcomeBack.Get()) source->OnCredited.Add(this, &WelcomeBackView::Show);
  Hide();
}

bool WelcomeBackView::IsShown() const { return Node().ActiveSelf(); }

void WelcomeBackView::Show(const User::AwayCredit& credit) {
  std::string away = awayFormat;
  // Only the first "{0}" is replaced; a format without one is shown unchanged.
  if (const size_t at = away.find("{0}"); at != std::string::npos)
    away.replace(at, 3, NumberFormat::Duration(credit.secondsAway));
  if (engine::TextLabel* label = awayText.Get()) label->SetText(away);
  if (engine::TextLabel* label = amountText.Get()) label->SetText(NumberFormat::Format(amountFormat, credit.amount));
  Node().SetActive(true);
}

void WelcomeBackView::Hide() { Node().SetActive(false); }

}  // namespace Plugins::Code::UI
