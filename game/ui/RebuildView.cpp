/*
 * Drives a button that starts the next round after two presses, and a badge with the current
 * round. Refresh redraws both from the rebuild state and drops an open question; it runs at start,
 * on both rebuild events and when the question times out. Pressed and OnUpdate share _asking and
 * _askLeft: the first press sets them, and OnUpdate counts the time down.
 */
#include "game/ui/RebuildView.h"

#include "engine/core/SceneNode.h"
#include "engine/di/InjectionContainer.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UIButton.h"
#include "game/merge/Rebuild.h"
#include "game/ui/CelebrationView.h"

#include <cstdio>

namespace Plugins::Code::UI {

std::string BoostText(float factor) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2f", static_cast<double>(factor));
  // Two decimals are cut back from the end: 1.50 becomes 1.5, and 2.00 becomes "2." and then 2.
  // The point stops the zero loop, so 10.00 ends as 10 and not as 1.
  std::string s(text);
  while (!s.empty() && s.back() == '0') s.pop_back();
  if (!s.empty() && s.back() == '.') s.pop_back();
  return s;
}

void RebuildView::Inject(engine::InjectionContainer& c) { rebuild = c.Resolve<Merge::Rebuild>(); }

void RebuildView::OnCreate() {
  OnRebuildPressed.Clear();
  if (engine::UIButton* b = button.Get()) {
    b->OnClick.Add(this, &RebuildView::Pressed);
    // Hidden until Refresh, first called in OnStart, has asked whether a rebuild is available.
    b->Node().SetActive(false);
  }
  if (engine::SceneNode* badge = roundBadge.Get()) badge->SetActive(false);
}

void RebuildView::OnStart() {
  rebuild->OnAvailable.Add(this, &RebuildView::Refresh);
  rebuild->OnRebuilt.Add([self = engine::Handle<RebuildView>(this)](int) {
    if (RebuildView* view = self.Get()) view->Refresh();
  });
  Refresh();
}

bool RebuildView::IsOffered() const {
  const engine::UIButton* b = button.Get();
  return b && b->Node().ActiveSelf();
}

void RebuildView::Refresh() {
  _asking = false;
  // Offered while the workshop is complete (an open bonus choice covers it meanwhile).
  const bool offered = rebuild->IsAvailable();
  const int round = rebuild->Round();
  if (engine::UIButton* b = button.Get()) {
    b->Node().SetActive(offered);
    b->SetInteractable(offered);
  }
  if (engine::TextLabel* label = text.Get())
    label->SetText(FillMoment(buttonFormat, {std::to_string(round + 1), BoostText(rebuild->NextMoneyBoost()),
                                             BoostText(rebuild->NextFireRateBoost())}));
  if (engine::SceneNode* badge = roundBadge.Get()) badge->SetActive(round >= 2);
  if (engine::TextLabel* label = roundText.Get()) label->SetText(FillMoment(roundFormat, {std::to_string(round)}));
}

void RebuildView::Pressed() {
  if (!rebuild->CanRebuild()) return;
  if (!_asking) {
    _asking = true;
    _askLeft = confirmSeconds;
    if (engine::TextLabel* label = text.Get())
      label->SetText(FillMoment(confirmText, {std::to_string(rebuild->Round() + 1)}));
    return;
  }
  _asking = false;
  if (!rebuild->StartNextRound()) return;
  OnRebuildPressed.Raise();
}

void RebuildView::OnUpdate(float deltaTime) {
  if (!_asking) return;
  _askLeft -= deltaTime;
  if (_askLeft > 0.f) return;
  _asking = false;
  // Puts the offer text back in place of the question.
  Refresh();
}

}  // namespace Plugins::Code::UI
