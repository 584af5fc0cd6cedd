// First-play lessons with a pointing hand: tapping, buying a second part, merging two parts,
// dropping the result on the weapon, and using the box. Each lesson is shown once per saved
// game (the buy lesson until the merge lesson has come: while a lone part waits for a second
// one and the money is there); every lesson begins and ends on an event of the game, never on
// a timer.
#pragma once

#include "engine/core/Component.h"
#include "engine/tween/Tween.h"
#include "game/base/ExecutionOrders.h"

#include <vector>

namespace engine {
class InjectionContainer;
class SceneCamera;
class SceneNode;
class TextLabel;
class UIImage;
}  // namespace engine

namespace Plugins::Code::User {
class PlayerDataHolder;
class Player;
class InputCatcher;
}  // namespace Plugins::Code::User
namespace Plugins::Code::Merge {
class DetailGrid;
class DetailBox;
class Slot;
class Workshop;
}  // namespace Plugins::Code::Merge

namespace Plugins::Code::UI {

class DetailBoxView;
class DetailUIView;

class TutorialManager : public engine::Component {
 public:
  // Authored.
  engine::Handle<engine::UIImage> hand;
  float timeToShowDetailMerge = 0.f;
  float timeToShowWeaponMerge = 0.f;
  float timeToBox = 0.f;
  float boxForce = 0.f;
  engine::Handle<engine::SceneNode> uiDetailPoint;
  engine::Handle<engine::SceneNode> closePoint;
  engine::Handle<engine::TextLabel> text;
  engine::Handle<engine::SceneNode> buyPoint;  // where the hand points to teach buying (the buy button)

  void TryShowTapTutorial();
  void TryShowDetailMergeTutorial(int count);
  void TryShowWeaponMergeTutorial(int count);
  void TryShowBoxTutorial(int count);
  void ShowTapTutorial();
  void ShowDetailMergeTutorial();
  void ShowWeaponMergeTutorial();
  void ShowBoxTutorialStep1();

  // The lesson the hand is showing now ("tap", "buy", "detailMerge", "weaponMerge", "boxStep1" to
  // "boxStep4"), or null while the hand is hidden. Read by the headless summary and tests.
  const char* ShowingLesson() const;

  int ExecutionOrder() const override { return ExecutionOrders::kTutorialManager; }
  void Inject(engine::InjectionContainer& c) override;
  void OnStart() override;

 private:
  void TryShowBuyTutorial();
  void HideBuyTutorial();
  void ShowBoxTutorialStep2();
  void ShowBoxTutorialStep3();
  void ShowBoxTutorialStep4();
  void HideAfterTapTutorial();
  void HideHandAfterDetailMergeTutorial(Merge::Slot& s);
  void HideHandAfterWeaponMergeTutorial(Merge::Slot& s);
  void HideHandAfterBoxTutorialStep1(Merge::Slot& s);
  void HideHandAfterBoxTutorialStep2();
  void HideHandAfterBoxTutorialStep3();
  void HideHandAfterBoxTutorialStep4();

  // Hand placement and its two animations.
  void ShowHand(bool visible);
  void Glide(engine::Vec3 from, engine::Vec3 to, float duration);
  engine::TweenHandle Pulse(engine::SceneNode& node);
  engine::Vec3 ScreenPoint(const engine::SceneNode& worldNode) const;
  void ReleaseMergedSlots(void (TutorialManager::*listener)(Merge::Slot&));

  engine::Handle<Merge::DetailGrid> detailGrid;
  engine::Handle<User::PlayerDataHolder> playerDataHolder;
  engine::Handle<User::Player> player;
  engine::Handle<Merge::DetailBox> detailBox;
  engine::Handle<DetailBoxView> detailBoxView;
  engine::Handle<User::InputCatcher> inputCatcher;
  engine::Handle<Merge::Workshop> workshop;
  engine::Vec3 _handScale{1.f};  // as authored: a pulse that is stopped leaves it back here
  bool _buyPulse = false;        // the buy lesson's pulse is (or was last) on the hand

  engine::Handle<engine::SceneCamera> _camera;
  engine::TweenHandle _tutorialTween;
  engine::TweenHandle _textTween;
  engine::Handle<DetailUIView> _step3Detail;
  // Slots are owned by the grid, a registered object that lives as long as the scene.
  std::vector<Merge::Slot*> _mergedSlots;
  const char* _showingLesson = nullptr;
};

}  // namespace Plugins::Code::UI
