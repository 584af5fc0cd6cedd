#include "game/ui/HintVisibility.h"

#include "engine/core/SceneNode.h"
#include "engine/ui/Canvas.h"
#include "game/ui/BonusView.h"
#include "game/ui/DetailBoxView.h"
#include "game/ui/TutorialManager.h"

#include <cstring>

namespace Plugins::Code::UI {

namespace {

// The box lesson's steps that point at the open panel's first entry and its close button.
bool PointsIntoPanel(const char* lesson) {
  return lesson && (std::strcmp(lesson, "boxStep3") == 0 || std::strcmp(lesson, "boxStep4") == 0);
}

}  // namespace

bool HintVisibility::HintsAllowed() const {
  if (const BonusView* bonus = bonusView.Get(); bonus && bonus->IsShown()) return false;
  for (const auto& modal : modals)
    if (const engine::SceneNode* node = modal.Get(); node && node->ActiveInHierarchy()) return false;
  if (const DetailBoxView* panel = boxPanel.Get(); panel && panel->IsOpen()) {
    const TutorialManager* lessons = tutorial.Get();
    return lessons && PointsIntoPanel(lessons->ShowingLesson());
  }
  return true;
}

void HintVisibility::OnCreate() { Apply(); }

void HintVisibility::OnUpdate(float) { Apply(); }

void HintVisibility::Apply() {
  engine::Canvas* canvas = hints.Get();
  if (!canvas) return;
  const bool allowed = HintsAllowed();
  // Only on a change: a canvas coming back re-sorts the screen layers.
  if (canvas->Enabled() != allowed) canvas->SetEnabled(allowed);
}

}  // namespace Plugins::Code::UI
