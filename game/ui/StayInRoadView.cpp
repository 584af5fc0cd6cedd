#include "game/ui/StayInRoadView.h"

#include "engine/core/Scene.h"
#include "engine/di/InjectionContainer.h"
#include "engine/ui/UIRect.h"
#include "engine/view/SceneCamera.h"
#include "game/player/InputCatcher.h"

#include <algorithm>

namespace Plugins::Code::UI {

namespace {

// How far [lo, hi] must move to lie inside [min, max]; centred when it is wider.
float Shift(float lo, float hi, float min, float max) {
  if (hi - lo > max - min) return (min + max) * 0.5f - (lo + hi) * 0.5f;
  if (lo < min) return min - lo;
  if (hi > max) return max - hi;
  return 0.f;
}

}  // namespace

void StayInRoadView::Inject(engine::InjectionContainer& c) { inputCatcher = &c.Resolve<User::InputCatcher>(); }

void StayInRoadView::OnCreate() { _restLocal = Node().LocalPosition(); }

void StayInRoadView::OnUpdate(float) {
  engine::SceneNode& node = Node();
  engine::SceneNode* parent = node.Parent();
  const engine::UIRect* area = inputCatcher ? inputCatcher->Node().GetComponent<engine::UIRect>() : nullptr;
  if (!parent || !area) return;
  const engine::Vec3 rest = parent->TransformPoint(_restLocal);
  const engine::SceneCamera* camera = engine::SceneCamera::Showing(GetScene(), rest);
  if (!camera) return;
  engine::Vec3 local = _restLocal;
  // The element's corners where its place would put it, facing as it does now.
  const engine::Vec3 scale = node.LossyScale();
  const engine::Vec3 right = node.Right() * (size.x * 0.5f * std::abs(scale.x));
  const engine::Vec3 up = node.Up() * (size.y * 0.5f * std::abs(scale.y));
  engine::Vec2 lo(1e30f), hi(-1e30f);
  bool visible = true;
  const engine::Vec3 corners[] = {rest - right - up, rest + right - up, rest + right + up, rest - right + up};
  engine::Vec3 seen[4];
  camera->WorldToScreenPoints(corners, seen);
  for (const engine::Vec3 p : seen) {
    visible = visible && p.z > 0.f;
    lo = glm::min(lo, engine::Vec2(p));
    hi = glm::max(hi, engine::Vec2(p));
  }
  if (visible) {
    engine::ScreenRect inside = area->GetScreenRect();
    const float m = margin * std::abs(area->Node().LossyScale().x);
    inside.min += m;
    inside.max -= m;
    const float dx = Shift(lo.x, hi.x, inside.min.x, inside.max.x);
    const float dy = Shift(lo.y, hi.y, inside.min.y, inside.max.y);
    if (dx != 0.f || dy != 0.f) {
      const engine::SceneNode& eye = camera->Node();
      const float perUnit = camera->PixelsPerUnitAt(rest);
      const engine::Vec3 moved = rest + (eye.Right() * dx + eye.Up() * dy) / perUnit;
      local = parent->InverseTransformPoint(moved);
    }
  }
  // Set only on a change: the camera facing works again only when the place moved.
  if (node.LocalPosition() != local) node.SetLocalPosition(local);
}

}  // namespace Plugins::Code::UI
