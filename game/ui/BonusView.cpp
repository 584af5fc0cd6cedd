#include "game/ui/BonusView.h"

#include "engine/core/Scene.h"
#include "engine/di/InjectionContainer.h"
#include "engine/tween/TweenService.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UIImage.h"
#include "game/merge/WaveState.h"

namespace Plugins::Code::UI {

void BonusView::Inject(engine::InjectionContainer& c) { waveState = c.Resolve<Merge::WaveState>(); }

void BonusView::OnCreate() {
  for (const KindButton& entry : buttons)
    if (engine::UIButton* b = entry.button.Get()) {
      const Choice kind = entry.kind;
      b->OnClick.Add([self = engine::Handle<BonusView>(this), kind] {
        if (BonusView* view = self.Get()) view->Press(kind);
      });
    }
  // The wave state says when the choice opens; showing it is this view's.
  if (Merge::WaveState* wave = waveState.Get()) {
    wave->OnChoiceOpened.Add(this, &BonusView::Show);
    wave->OnOffersChanged.Add([self = engine::Handle<BonusView>(this)] {
      if (BonusView* view = self.Get(); view && view->IsShown()) view->UnlockButtons(true);
    });
    wave->OnPicked.Add(this, &BonusView::Picked);
  }
  Hide();
}

engine::UIButton* BonusView::ButtonOf(Choice kind) const {
  for (const KindButton& entry : buttons)
    if (entry.kind == kind) return entry.button.Get();
  return nullptr;
}

void BonusView::Show() {
  InitializeElements();
  UnlockButtons(true);
  Node().SetActive(true);
  auto& tweens = GetScene().Service<engine::TweenService>();
  if (engine::UIImage* image = tint.Get()) {
    tweens.Fade(*image, *image, fadeForce, fadeTime).SetDelay(showDelay).OnComplete([this] { ShowButtons(); });
  } else {
    ShowButtons();
  }
  OnShown.Raise();
}

void BonusView::Hide() { Node().SetActive(false); }

bool BonusView::IsShown() const { return Node().ActiveSelf(); }

void BonusView::InitializeElements() {
  // At once: a zero-length fade would only land on the next tween update, and the tint
  // would show its old alpha for a frame.
  if (engine::UIImage* image = tint.Get()) image->SetAlpha(0.f);
  for (const KindButton& entry : buttons)
    if (engine::UIButton* b = entry.button.Get()) b->Node().SetLocalScale(engine::Vec3(0.f));
}

void BonusView::ShowButtons() {
  auto& tweens = GetScene().Service<engine::TweenService>();
  engine::TweenHandle sequence = tweens.Sequence();
  for (const KindButton& entry : buttons)
    if (engine::UIButton* b = entry.button.Get())
      sequence.Append(tweens.Scale(b->Node(), engine::Vec3(1.f), buttonScaleTime).SetEase(buttonEase));
}

void BonusView::UnlockButtons(bool value) {
  // A bonus the wave state does not offer (the free part once the workshop is complete) stays
  // dimmed.
  for (const KindButton& entry : buttons)
    if (engine::UIButton* b = entry.button.Get()) b->SetInteractable(value && waveState && waveState->Offers(entry.kind));
}

void BonusView::Press(Choice kind) {
  if (!IsShown()) return;
  if (waveState) waveState->Pick(kind);
}

void BonusView::Picked(Choice kind) {
  UnlockButtons(false);
  Hide();
  OnPicked.Raise(kind);
}

}  // namespace Plugins::Code::UI
