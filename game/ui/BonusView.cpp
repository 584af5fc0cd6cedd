#include "game/ui/BonusView.h"

#include "engine/core/Scene.h"
#include "engine/di/InjectionContainer.h"
#include "engine/tween/TweenService.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UIImage.h"
#include "game/enemies/EnemySpawner.h"
#include "game/merge/DetailGrid.h"
#include "game/player/PlayerDataHolder.h"
#include "game/upgrades/UpgradeConfig.h"
#include "game/upgrades/WorkshopProgress.h"

namespace Plugins::Code::UI {

void BonusView::Inject(engine::InjectionContainer& c) {
  detailGrid = c.Resolve<Merge::DetailGrid>();
  playerDataHolder = c.Resolve<User::PlayerDataHolder>();
  upgradeConfig = &c.Resolve<User::Upgrades::UpgradeConfig>();
  enemySpawner = c.Resolve<Enemies::EnemySpawner>();
  workshopProgress = c.Resolve<User::Upgrades::WorkshopProgress>();
}

void BonusView::OnCreate() {
  if (getDetailButton) getDetailButton->OnClick.Add(this, &BonusView::CreateDetail);
  if (upgradeEnemyKillBonusButton)
    upgradeEnemyKillBonusButton->OnClick.Add(this, &BonusView::AddEnemyDeathBonusMultiplier);
  if (upgradeFireRateButton) upgradeFireRateButton->OnClick.Add(this, &BonusView::AddFireRateMultiplier);
  // The spawner says when the road is clear; the choice is this view's to show.
  if (Enemies::EnemySpawner* spawner = enemySpawner.Get()) spawner->OnRoadCleared.Add(this, &BonusView::Show);
  Hide();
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
  for (const auto* button : {&getDetailButton, &upgradeEnemyKillBonusButton, &upgradeFireRateButton})
    if (engine::UIButton* b = button->Get()) b->Node().SetLocalScale(engine::Vec3(0.f));
}

void BonusView::ShowButtons() {
  auto& tweens = GetScene().Service<engine::TweenService>();
  engine::TweenHandle sequence = tweens.Sequence();
  for (const auto* button : {&getDetailButton, &upgradeEnemyKillBonusButton, &upgradeFireRateButton})
    if (engine::UIButton* b = button->Get())
      sequence.Append(tweens.Scale(b->Node(), engine::Vec3(1.f), buttonScaleTime).SetEase(buttonEase));
}

void BonusView::UnlockButtons(bool value) {
  for (const auto* button : {&getDetailButton, &upgradeEnemyKillBonusButton, &upgradeFireRateButton})
    if (engine::UIButton* b = button->Get()) b->SetInteractable(value);
  // A complete workshop has no use for a detail: the free detail is not offered.
  if (engine::UIButton* b = getDetailButton.Get(); b && value && workshopProgress && workshopProgress->IsComplete())
    b->SetInteractable(false);
}

void BonusView::CreateDetail() {
  // With the grid full nothing is granted, but the view still hides and the next enemy comes.
  detailGrid->CreateDetailFirstLevel();
  Finish(Choice::Detail);
}

void BonusView::AddEnemyDeathBonusMultiplier() {
  playerDataHolder->AddEnemyDeathBonusMultiplier(upgradeConfig->AdditionalEnemyDeadBonusMultiplier(), true);
  Finish(Choice::Income);
}

void BonusView::AddFireRateMultiplier() {
  playerDataHolder->AddFireRateMultiplier(upgradeConfig->AdditionalFireRate(), true);
  Finish(Choice::FireRate);
}

void BonusView::Finish(Choice choice) {
  UnlockButtons(false);
  Hide();
  enemySpawner->SpawnEnemy();
  OnPicked.Raise(choice);
}

}  // namespace Plugins::Code::UI
