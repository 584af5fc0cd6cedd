// The choice shown between two enemies: a tint fades in, the buttons pop up one after another
// (one per kind of Upgrades::kBonusKinds: a free part, more money, faster fire), and the first
// press is forwarded to the wave state, which grants the bonus and brings the next enemy; the
// view then hides. The wave state decides when the choice opens and what it offers.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameEvent.h"
#include "engine/core/Object.h"
#include "engine/tween/Ease.h"
#include "game/upgrades/BonusKinds.h"

#include <vector>

namespace engine {
class InjectionContainer;
class UIButton;
class UIImage;
}  // namespace engine

namespace Plugins::Code::Merge {
class WaveState;
}

namespace Plugins::Code::UI {

class BonusView : public engine::Component {
 public:
  using Choice = User::Upgrades::BonusKind;

  struct KindButton {
    Choice kind = Choice::Detail;
    engine::Handle<engine::UIButton> button;
  };

  // Authored: one button per bonus kind, in the order they pop up.
  std::vector<KindButton> buttons;
  // The first three of them by name.
  engine::Handle<engine::UIButton> getDetailButton;
  engine::Handle<engine::UIButton> upgradeEnemyKillBonusButton;
  engine::Handle<engine::UIButton> upgradeFireRateButton;
  engine::Handle<engine::UIImage> tint;
  float fadeTime = 0.f;
  float fadeForce = 0.f;  // the tint's alpha after the fade-in
  float buttonScaleTime = 0.f;
  engine::EaseKind buttonEase = engine::EaseKind::OutBack;
  // Seconds the tint waits before it fades in: the kill that ended the fight has its moment
  // first. The view is up (and takes the taps) from Show on.
  float showDelay = 0.f;

  void Show();
  void Hide();
  bool IsShown() const;
  // The button of `kind`, or null.
  engine::UIButton* ButtonOf(Choice kind) const;

  // Raised after Show has put the view up (the tint starts fading in).
  engine::GameEvent<> OnShown;
  // Raised after a press was granted (the next enemy called) and the view hid.
  engine::GameEvent<Choice> OnPicked;

  void Inject(engine::InjectionContainer& c) override;
  // The view's node is active at load so that this subscribes the buttons and hides it.
  void OnCreate() override;

 private:
  void InitializeElements();
  void ShowButtons();
  void UnlockButtons(bool value);
  void Press(Choice kind);
  void Picked(Choice kind);

  engine::Handle<Merge::WaveState> waveState;
};

}  // namespace Plugins::Code::UI
