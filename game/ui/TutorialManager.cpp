/*
 * Runs a chain of lessons in which a hand image points at what to press or drag. OnStart hooks the
 * outstanding ones to game events; a TryShow method tests the saved flags and the grid, then a
 * Show method places the hand and listens for the event that ends the lesson. The matching Hide
 * method stops the tween, drops that listener and may arm or show the next lesson. They share one
 * hand, one _tutorialTween and the _mergedSlots list, so a lesson must release its slots before
 * another refills the list.
 */
#include "game/ui/TutorialManager.h"

#include "engine/core/Scene.h"
#include "engine/di/InjectionContainer.h"
#include "engine/tween/TweenService.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UIImage.h"
#include "engine/view/SceneCamera.h"
#include "game/car/Player.h"
#include "game/merge/Detail.h"
#include "game/merge/DetailBox.h"
#include "game/merge/DetailGrid.h"
#include "game/merge/Slot.h"
#include "game/merge/Workshop.h"
#include "game/player/InputCatcher.h"
#include "game/player/PlayerDataHolder.h"
#include "game/ui/DetailBoxView.h"
#include "game/ui/DetailUIView.h"
#include "game/weapons/Weapon.h"

#include <cstring>

namespace Plugins::Code::UI {

void TutorialManager::Inject(engine::InjectionContainer& c) {
  detailGrid = c.Resolve<Merge::DetailGrid>();
  playerDataHolder = c.Resolve<User::PlayerDataHolder>();
  player = c.Resolve<User::Player>();
  detailBox = c.Resolve<Merge::DetailBox>();
  detailBoxView = c.Resolve<DetailBoxView>();
  inputCatcher = c.Resolve<User::InputCatcher>();
  workshop = c.Resolve<Merge::Workshop>();
}

void TutorialManager::OnStart() {
  _camera = engine::SceneCamera::Main(GetScene());
  // Read before TryShowTapTutorial below starts a pulse; later the node could be at some size
  // between the two ends of a pulse.
  if (engine::UIImage* image = hand.Get()) _handScale = image->Node().LocalScale();
  ShowHand(false);
  if (text) text->Node().SetActive(false);

  TryShowTapTutorial();

  const auto& data = playerDataHolder->PlayerData();
  // A lesson whose flag is set never comes back; the chain resumes at the next one.
  if (!data.DetailMergeTutorialWasShown) detailGrid->FreeSlotsChanged.Add(this, &TutorialManager::TryShowDetailMergeTutorial);
  // Until the merge lesson: a lone part and the money for a second one point the hand at BUY.
  if (!data.DetailMergeTutorialWasShown) {
    // This listener and the money one below stay for good. Once the merge lesson's flag is set,
    // TryShowBuyTutorial finds the lesson unwanted and only calls HideBuyTutorial, which leaves
    // other lessons alone.
    detailGrid->FreeSlotsChanged.Add([self = engine::Handle<TutorialManager>(this)](int) {
      if (TutorialManager* t = self.Get()) t->TryShowBuyTutorial();
    });
    playerDataHolder->OnMoneyChanged.Add([self = engine::Handle<TutorialManager>(this)](double) {
      if (TutorialManager* t = self.Get()) t->TryShowBuyTutorial();
    });
    // After a purchase: a second part has come (the merge lesson follows), or there is still one.
    workshop->OnBought.Add(this, &TutorialManager::TryShowBuyTutorial);
  }
  // In a game resumed between these two lessons, HideHandAfterDetailMergeTutorial does not run
  // again to add this listener, so it is added here.
  if (data.DetailMergeTutorialWasShown && !data.WeaponMergeTutorialWasShown) {
    detailGrid->FreeSlotsChanged.Add(this, &TutorialManager::TryShowWeaponMergeTutorial);
    // Tried once directly, because a loaded grid may already fit and no change would announce it.
    // The count passed is ignored; the method asks the grid itself.
    TryShowWeaponMergeTutorial(detailGrid->FreeSlotsCount());
  }
  // The same resumption one lesson further on, in place of HideHandAfterWeaponMergeTutorial.
  if (data.WeaponMergeTutorialWasShown && !data.BoxTutorialWasShown) {
    detailGrid->FreeSlotsChanged.Add(this, &TutorialManager::TryShowBoxTutorial);
    TryShowBoxTutorial(detailGrid->FreeSlotsCount());
  }
}

// --- helpers ---------------------------------------------------------------------------

const char* TutorialManager::ShowingLesson() const {
  // Most Hide methods leave _showingLesson as it was, so the name counts only while the hand is
  // active.
  const engine::UIImage* image = hand.Get();
  return image && image->Node().ActiveSelf() ? _showingLesson : nullptr;
}

void TutorialManager::ShowHand(bool visible) {
  if (engine::UIImage* image = hand.Get()) image->Node().SetActive(visible);
}

// Turns a world position into a point for the hand, with depth dropped to 0. Without a camera the
// world position comes back unchanged.
engine::Vec3 TutorialManager::ScreenPoint(const engine::SceneNode& worldNode) const {
  engine::SceneCamera* camera = _camera.Get();
  if (!camera) return worldNode.Position();
  const engine::Vec3 p = camera->WorldToScreenPoint(worldNode.Position());
  return engine::Vec3(p.x, p.y, 0.f);
}

void TutorialManager::Glide(engine::Vec3 from, engine::Vec3 to, float duration) {
  engine::UIImage* image = hand.Get();
  if (!image) return;
  // Shown first: showing a node can re-place it (anchored UI), the lesson's point wins.
  ShowHand(true);
  image->Node().SetPosition(from);
  // The handle holds one tween, so the former one is stopped before its handle is overwritten;
  // otherwise it could go on moving or scaling the hand.
  _tutorialTween.Kill();
  _tutorialTween =
      GetScene().Service<engine::TweenService>().Move(image->Node(), to, duration, false).SetLoops(-1, engine::LoopType::Yoyo);
}

// Grows from the scale the node has now, so a pulse killed half-way leaves it that much larger.
engine::TweenHandle TutorialManager::Pulse(engine::SceneNode& node) {
  // boxForce is added on each axis: a scale of 1 with a boxForce of 0.2 swings between 1 and 1.2
  // until the tween is killed.
  const engine::Vec3 to = node.LocalScale() + engine::Vec3(boxForce);
  return GetScene().Service<engine::TweenService>().Scale(node, to, timeToBox).SetLoops(-1, engine::LoopType::Yoyo);
}

// Works on the list as the lesson filled it, and the caller must pass the same listener it added.
// Refilling _mergedSlots before this call would leave listeners behind on the old slots.
void TutorialManager::ReleaseMergedSlots(void (TutorialManager::*listener)(Merge::Slot&)) {
  for (Merge::Slot* slot : _mergedSlots) slot->OnStateChanged.Remove(this, listener);
}

// --- tap lesson ------------------------------------------------------------------------

void TutorialManager::TryShowTapTutorial() {
  auto& data = playerDataHolder->PlayerData();
  if (data.TapWasShown) return;
  // Set and saved before the lesson appears, so a game closed halfway through it does not show it
  // again.
  data.TapWasShown = true;
  playerDataHolder->Save();
  ShowTapTutorial();
}

// The hand keeps its present position here. Hand and text pulse under separate handles, and one
// tap stops both.
void TutorialManager::ShowTapTutorial() {
  _showingLesson = "tap";
  ShowHand(true);
  if (text) text->Node().SetActive(true);
  inputCatcher->OnTap.Add(this, &TutorialManager::HideAfterTapTutorial);
  if (engine::UIImage* image = hand.Get()) _tutorialTween = Pulse(image->Node());
  if (engine::TextLabel* label = text.Get()) _textTween = Pulse(label->Node());
}

void TutorialManager::HideAfterTapTutorial() {
  ShowHand(false);
  if (text) text->Node().SetActive(false);
  // Without this, each later tap would hide the hand of whichever lesson was showing.
  inputCatcher->OnTap.Remove(this, &TutorialManager::HideAfterTapTutorial);
  _textTween.Kill();
  _tutorialTween.Kill();
}

// --- buy lesson ------------------------------------------------------------------------

void TutorialManager::TryShowBuyTutorial() {
  // Wanted with exactly one occupied slot and a purchase possible. This is asked again on slot,
  // money and purchase events, so the lesson may come and go several times.
  const bool wanted = !playerDataHolder->PlayerData().DetailMergeTutorialWasShown &&
                      detailGrid->GetNotFreeSlots().size() == 1 && workshop->CanBuy();
  if (!wanted) {
    HideBuyTutorial();
    return;
  }
  // Never over another lesson: the hand shows one thing at a time.
  if (ShowingLesson() || !buyPoint) return;
  // A buy lesson already on screen has returned above as well, so a run of money changes does not
  // restart its pulse.
  engine::UIImage* image = hand.Get();
  if (!image) return;
  _showingLesson = "buy";
  _tutorialTween.Kill();
  ShowHand(true);
  // Pulse grows from the present scale, so without this reset each showing after an interrupted
  // pulse could start from a larger hand.
  image->Node().SetLocalScale(_handScale);
  image->Node().SetPosition(buyPoint->Position());
  _tutorialTween = Pulse(image->Node());
  _buyPulse = true;
}

void TutorialManager::HideBuyTutorial() {
  // The purchase may have brought the merge lesson already (it took the hand and its tween
  // over): only the pulse's size is put back then.
  if (_buyPulse) {
    _buyPulse = false;
    if (engine::UIImage* image = hand.Get()) image->Node().SetLocalScale(_handScale);
  }
  // Another name means another lesson has the hand and the tween, and both stay untouched. The
  // null test must come first, since strcmp needs a valid string.
  if (!_showingLesson || std::strcmp(_showingLesson, "buy") != 0) return;
  _tutorialTween.Kill();
  ShowHand(false);
  _showingLesson = nullptr;
}

// --- detail-merge lesson ---------------------------------------------------------------

void TutorialManager::TryShowDetailMergeTutorial(int) {
  auto& data = playerDataHolder->PlayerData();
  if (data.DetailMergeTutorialWasShown) return;
  // Any other number of occupied slots leaves the listener in place, and the next change tries
  // again.
  if (detailGrid->GetNotFreeSlots().size() != 2) return;
  data.DetailMergeTutorialWasShown = true;
  playerDataHolder->Save();
  detailGrid->FreeSlotsChanged.Remove(this, &TutorialManager::TryShowDetailMergeTutorial);
  ShowDetailMergeTutorial();
}

void TutorialManager::ShowDetailMergeTutorial() {
  _showingLesson = "detailMerge";
  // The glide runs between these two slots, and the first state change of either one ends the
  // lesson.
  _mergedSlots = detailGrid->GetNotFreeSlots();
  if (_mergedSlots.size() < 2) return;
  for (Merge::Slot* slot : _mergedSlots) slot->OnStateChanged.Add(this, &TutorialManager::HideHandAfterDetailMergeTutorial);
  const engine::Vec3 a = ScreenPoint(_mergedSlots[0]->Detail()->Node());
  const engine::Vec3 b = ScreenPoint(_mergedSlots[1]->Detail()->Node());
  Glide(a, b, timeToShowDetailMerge);
}

void TutorialManager::HideHandAfterDetailMergeTutorial(Merge::Slot&) {
  _tutorialTween.Kill();
  ShowHand(false);
  ReleaseMergedSlots(&TutorialManager::HideHandAfterDetailMergeTutorial);
  // Heard from the next change on: within a merge that is the put of the merged detail.
  detailGrid->FreeSlotsChanged.Add(this, &TutorialManager::TryShowWeaponMergeTutorial);
}

// --- weapon-merge lesson ---------------------------------------------------------------

void TutorialManager::TryShowWeaponMergeTutorial(int) {
  auto& data = playerDataHolder->PlayerData();
  // The merge lesson must have come first; this keeps the order of the chain even if the method is
  // called from elsewhere.
  if (data.WeaponMergeTutorialWasShown || !data.DetailMergeTutorialWasShown) return;
  const auto occupied = detailGrid->GetNotFreeSlots();
  // Needs a single part on the grid, and that at level 1. The size is tested first, so occupied[0]
  // is not read from an empty list.
  if (occupied.size() != 1 || occupied[0]->Detail()->Level() != 1) return;
  data.WeaponMergeTutorialWasShown = true;
  playerDataHolder->Save();
  detailGrid->FreeSlotsChanged.Remove(this, &TutorialManager::TryShowWeaponMergeTutorial);
  ShowWeaponMergeTutorial();
}

void TutorialManager::ShowWeaponMergeTutorial() {
  _showingLesson = "weaponMerge";
  _mergedSlots = detailGrid->GetNotFreeSlots();
  if (_mergedSlots.empty()) return;
  for (Merge::Slot* slot : _mergedSlots) slot->OnStateChanged.Add(this, &TutorialManager::HideHandAfterWeaponMergeTutorial);
  const engine::Vec3 a = ScreenPoint(_mergedSlots[0]->Detail()->Node());
  // A car without a shown weapon (a saved level above every weapon) points at the car.
  auto* weapon = player->CurrentWeapon();
  // The target is taken once, at the start: the hand glides to where the weapon or car is on
  // screen at this moment and does not follow it.
  const engine::Vec3 b = weapon ? ScreenPoint(weapon->Node()) : ScreenPoint(player->Node());
  Glide(a, b, timeToShowWeaponMerge);
}

void TutorialManager::HideHandAfterWeaponMergeTutorial(Merge::Slot&) {
  _tutorialTween.Kill();
  ShowHand(false);
  ReleaseMergedSlots(&TutorialManager::HideHandAfterWeaponMergeTutorial);
  // The box lesson is armed only now, so it cannot take the hand while this one is showing.
  detailGrid->FreeSlotsChanged.Add(this, &TutorialManager::TryShowBoxTutorial);
}

// --- detail-box lesson -----------------------------------------------------------------

void TutorialManager::TryShowBoxTutorial(int) {
  auto& data = playerDataHolder->PlayerData();
  if (data.BoxTutorialWasShown || !data.WeaponMergeTutorialWasShown || !data.DetailMergeTutorialWasShown) return;
  // While the grid still has moves the listener stays, and the question is put again at the next
  // slot change.
  if (detailGrid->HasMoves()) return;
  // One flag stands for all four steps: a game closed during step 2 does not come back to steps 2
  // to 4.
  data.BoxTutorialWasShown = true;
  playerDataHolder->Save();
  detailGrid->FreeSlotsChanged.Remove(this, &TutorialManager::TryShowBoxTutorial);
  ShowBoxTutorialStep1();
}

void TutorialManager::ShowBoxTutorialStep1() {
  _showingLesson = "boxStep1";
  _mergedSlots = detailGrid->GetNotFreeSlots();
  if (_mergedSlots.empty()) return;
  for (Merge::Slot* slot : _mergedSlots) slot->OnStateChanged.Add(this, &TutorialManager::HideHandAfterBoxTutorialStep1);
  const engine::Vec3 a = ScreenPoint(_mergedSlots[0]->Detail()->Node());
  const engine::Vec3 b = ScreenPoint(detailBox->Node());
  Glide(a, b, timeToShowDetailMerge);
}

void TutorialManager::HideHandAfterBoxTutorialStep1(Merge::Slot&) {
  _tutorialTween.Kill();
  ShowHand(false);
  // The slots are released before step 2 begins; a listener left on one would start step 2 again
  // at its next change.
  ReleaseMergedSlots(&TutorialManager::HideHandAfterBoxTutorialStep1);
  ShowBoxTutorialStep2();
}

void TutorialManager::ShowBoxTutorialStep2() {
  _showingLesson = "boxStep2";
  engine::UIImage* image = hand.Get();
  ShowHand(true);
  // Placed after being shown, as in Glide, because showing the node can move it.
  if (image) image->Node().SetPosition(ScreenPoint(detailBox->Node()));
  _tutorialTween.Kill();
  if (image) _tutorialTween = Pulse(image->Node());
  detailBoxView->OnOpen.Add(this, &TutorialManager::HideHandAfterBoxTutorialStep2);
}

void TutorialManager::HideHandAfterBoxTutorialStep2() {
  _tutorialTween.Kill();
  ShowHand(false);
  ShowBoxTutorialStep3();
  detailBoxView->OnOpen.Remove(this, &TutorialManager::HideHandAfterBoxTutorialStep2);
}

void TutorialManager::ShowBoxTutorialStep3() {
  _showingLesson = "boxStep3";
  // Step 2 leads here from the panel's OnOpen, so the entry is looked up at opening time and not
  // earlier.
  DetailUIView* first = detailBoxView->GetFirstDetail();
  // An empty panel has no entry to point at (the detail of step 1 went to the weapon or
  // the car): the lesson goes on to closing the panel instead of pointing at nothing.
  if (!first) {
    ShowBoxTutorialStep4();
    return;
  }
  // Held as a handle because the entry may be gone by the time its listener is to be removed.
  _step3Detail = engine::Handle<DetailUIView>(first);
  first->OnClickEvent.Add(this, &TutorialManager::HideHandAfterBoxTutorialStep3);
  engine::UIImage* image = hand.Get();
  ShowHand(true);
  // The hand stands at the authored point, not at the entry's own position, while the click
  // awaited is that of the first entry.
  if (image && uiDetailPoint) image->Node().SetPosition(uiDetailPoint->Position());
  _tutorialTween.Kill();
  if (image) _tutorialTween = Pulse(image->Node());
}

void TutorialManager::HideHandAfterBoxTutorialStep3() {
  _tutorialTween.Kill();
  ShowHand(false);
  if (DetailUIView* entry = _step3Detail.Get())
    entry->OnClickEvent.Remove(this, &TutorialManager::HideHandAfterBoxTutorialStep3);
  ShowBoxTutorialStep4();
}

// Reached by a click on the first entry, or straight from step 3 when the panel is empty. It ends
// when the panel closes.
void TutorialManager::ShowBoxTutorialStep4() {
  _showingLesson = "boxStep4";
  engine::UIImage* image = hand.Get();
  ShowHand(true);
  if (image && closePoint) image->Node().SetPosition(closePoint->Position());
  _tutorialTween.Kill();
  if (image) _tutorialTween = Pulse(image->Node());
  detailBoxView->KeepOpenWhenEmpty(true);  // the hand must have a close button to point at
  detailBoxView->OnClose.Add(this, &TutorialManager::HideHandAfterBoxTutorialStep4);
}

void TutorialManager::HideHandAfterBoxTutorialStep4() {
  _tutorialTween.Kill();
  ShowHand(false);
  // Undoes the setting of step 4, which would otherwise outlast the lesson. No further lesson is
  // armed from here.
  detailBoxView->KeepOpenWhenEmpty(false);
  detailBoxView->OnClose.Remove(this, &TutorialManager::HideHandAfterBoxTutorialStep4);
}

}  // namespace Plugins::Code::UI
