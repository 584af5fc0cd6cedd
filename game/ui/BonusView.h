// The choice shown between two enemies: a tint fades in, three buttons pop up one after
// another (a free detail, a higher income multiplier, a faster fire rate), and the first
// press grants its bonus, hides the view and brings the next enemy.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameEvent.h"
#include "engine/core/Object.h"
#include "engine/tween/Ease.h"

namespace engine {
class InjectionContainer;
class UIButton;
class UIImage;
}  // namespace engine

namespace Plugins::Code::Enemies {
class EnemySpawner;
}
namespace Plugins::Code::Merge {
class DetailGrid;
}
namespace Plugins::Code::User {
class PlayerDataHolder;
}
namespace Plugins::Code::User::Upgrades {
class UpgradeConfig;
class WorkshopProgress;
}

namespace Plugins::Code::UI {

class BonusView : public engine::Component {
 public:
  // Authored.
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

  // The three bonuses, in the order of their buttons.
  enum class Choice { Detail, Income, FireRate };

  void Show();
  void Hide();
  bool IsShown() const;

  // Raised after Show has put the view up (the tint starts fading in).
  engine::GameEvent<> OnShown;
  // Raised after a press has granted its bonus, hidden the view and spawned the next enemy.
  engine::GameEvent<Choice> OnPicked;

  void Inject(engine::InjectionContainer& c) override;
  // The view's node is active at load so that this subscribes the buttons and hides it.
  void OnCreate() override;

 private:
  void InitializeElements();
  void ShowButtons();
  void UnlockButtons(bool value);
  void CreateDetail();
  void AddEnemyDeathBonusMultiplier();
  void AddFireRateMultiplier();
  // Steps 2 to 4 shared by the three buttons.
  void Finish(Choice choice);

  engine::Handle<Merge::DetailGrid> detailGrid;
  engine::Handle<User::PlayerDataHolder> playerDataHolder;
  const User::Upgrades::UpgradeConfig* upgradeConfig = nullptr;
  engine::Handle<Enemies::EnemySpawner> enemySpawner;
  engine::Handle<User::Upgrades::WorkshopProgress> workshopProgress;
};

}  // namespace Plugins::Code::UI
