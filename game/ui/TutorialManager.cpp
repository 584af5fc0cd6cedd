#include "game/ui/TutorialManager.h"

#include "engine/view/SceneCamera.h"
#include "game/ui/DetailUIView.h"

namespace Plugins::Code::UI {

void TutorialManager::TryShowTapTutorial() {}
void TutorialManager::TryShowDetailMergeTutorial(int) {}
void TutorialManager::TryShowWeaponMergeTutorial(int) {}
void TutorialManager::TryShowBoxTutorial(int) {}
void TutorialManager::ShowTapTutorial() {}
void TutorialManager::ShowDetailMergeTutorial() {}
void TutorialManager::ShowWeaponMergeTutorial() {}
void TutorialManager::ShowBoxTutorialStep1() {}
void TutorialManager::Inject(engine::InjectionContainer&) {}
void TutorialManager::OnStart() {}
void TutorialManager::ShowBoxTutorialStep2() {}
void TutorialManager::ShowBoxTutorialStep3() {}
void TutorialManager::ShowBoxTutorialStep4() {}
void TutorialManager::HideAfterTapTutorial() {}
void TutorialManager::HideHandAfterDetailMergeTutorial(Merge::Slot&) {}
void TutorialManager::HideHandAfterWeaponMergeTutorial(Merge::Slot&) {}
void TutorialManager::HideHandAfterBoxTutorialStep1(Merge::Slot&) {}
void TutorialManager::HideHandAfterBoxTutorialStep2() {}
void TutorialManager::HideHandAfterBoxTutorialStep3() {}
void TutorialManager::HideHandAfterBoxTutorialStep4() {}
void TutorialManager::ShowHand(bool) {}
void TutorialManager::Glide(engine::Vec3, engine::Vec3, float) {}
engine::TweenHandle TutorialManager::Pulse(engine::SceneNode&) { return {}; }
engine::Vec3 TutorialManager::ScreenPoint(const engine::SceneNode&) const { return {}; }
void TutorialManager::ReleaseMergedSlots(void (TutorialManager::*)(Merge::Slot&)) {}

}  // namespace Plugins::Code::UI
