#include "game/ui/BoardFeedback.h"

#include "engine/core/Scene.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UIRect.h"
#include "engine/tween/TweenService.h"
#include "engine/view/ParticleEffect.h"
#include "engine/view/SceneCamera.h"
#include "game/merge/Detail.h"
#include "game/merge/DetailGrid.h"
#include "game/merge/Slot.h"
#include "game/base/NumberFormat.h"

#include <cmath>
#include <vector>

namespace Plugins::Code::UI {

void BoardFeedback::OnStart() {
  // Only pieces made from now on: those rebuilt from the record are simply there.
  if (Merge::DetailGrid* board = grid.Get()) {
    board->OnDetailCreated.Add(this, &BoardFeedback::Appeared);
    board->OnMerged.Add(this, &BoardFeedback::Merged);
  }
}

void BoardFeedback::Appeared(Merge::Detail& detail) { Pop(detail, pop); }

// Heard after Appeared of the same piece, whose pop it replaces with a bigger one.
void BoardFeedback::Merged(Merge::Detail& detail) {
  ++_merges;
  Pop(detail, mergePop);
  engine::Scene& scene = GetScene();
  const engine::Vec3 at = detail.Node().Position() + engine::Vec3(0.f, burstHeight, 0.f);
  if (engine::ParticleEffect* fx = burst.Get()) {
    fx->Node().SetPosition(at);
    fx->Play();
  }
  engine::SceneCamera* camera = engine::SceneCamera::Showing(scene, at);
  if (Callouts* texts = callouts.Get(); texts && camera) {
    const std::vector<engine::ScreenRect> badges = BadgeBoxes(detail, *camera);
    texts->Show(NumberFormat::Format(calloutText, detail.Level() + 1), engine::Vec2(camera->WorldToScreenPoint(at)), callout, camera,
                badges);
  }
}

// Where the level badge of every open cell is or will be: the parts bought while the level is
// up land in the free ones, so the level keeps off those too, and off the new piece's own.
// Each badge stands where the new piece's does, moved to its cell, facing the camera.
std::vector<engine::ScreenRect> BoardFeedback::BadgeBoxes(const Merge::Detail& detail, const engine::SceneCamera& camera) const {
  std::vector<engine::ScreenRect> out;
  const engine::TextLabel* label = detail.text.Get();
  const engine::SceneNode* badge = label ? label->Node().Parent() : nullptr;
  const engine::UIRect* rect = badge ? badge->GetComponent<engine::UIRect>() : nullptr;
  const Merge::DetailGrid* board = grid.Get();
  if (!rect || !board) return out;
  const engine::Vec3 scale = badge->LossyScale();
  const engine::Vec3 right = camera.Node().Right() * (rect->size.x * 0.5f * std::abs(scale.x));
  const engine::Vec3 up = camera.Node().Up() * (rect->size.y * 0.5f * std::abs(scale.y));
  const engine::Vec3 offset = badge->Position() - detail.Node().Position();
  engine::Scene& scene = GetScene();
  for (const auto& slot : board->Slots())
    if (slot->IsOpen())
      if (auto box = Callouts::WorldBox(scene, slot->WorldPosition() + offset, right, up)) out.push_back(*box);
  return out;
}

// The look of the piece grows from nothing past its size and settles; the piece itself (its
// place, its pick box) is whole at once.
void BoardFeedback::Pop(Merge::Detail& detail, float overshoot) {
  engine::SceneNode* meshes = detail.meshesHolder.Get();
  if (!meshes || popTime <= 0.f) return;
  auto& tweens = GetScene().Service<engine::TweenService>();
  meshes->SetLocalScale(engine::Vec3(0.f));
  tweens.Sequence()
      .Append(tweens.Scale(*meshes, engine::Vec3(overshoot), popTime * 0.55f).SetEase(engine::EaseKind::OutQuad))
      .Append(tweens.Scale(*meshes, engine::Vec3(1.f), popTime * 0.45f).SetEase(engine::EaseKind::OutBack));
}

}  // namespace Plugins::Code::UI
