#include "engine/ui/Canvas.h"

#include "engine/core/Scene.h"
#include "engine/ui/UIRect.h"

#include <algorithm>

namespace engine {

float Canvas::ScaleFactor() const {
  if (mode == Mode::World) return 1.f;
  const Vec2 screen = GetScene().ScreenSize();
  if (referenceResolution.x <= 0.f || referenceResolution.y <= 0.f) return 1.f;
  const float s = std::min(screen.x / referenceResolution.x, screen.y / referenceResolution.y);
  // A minimised window reports zero; keep the layout finite rather than collapsing it.
  return s > 0.f ? s : 1.f;
}

Vec2 Canvas::ReferenceSize() const {
  if (mode == Mode::World) return referenceResolution;
  const Vec2 screen = GetScene().ScreenSize();
  if (screen.x <= 0.f || screen.y <= 0.f) return referenceResolution;
  return screen / ScaleFactor();
}

bool Canvas::IsNested() const {
  for (const SceneNode* n = Node().Parent(); n; n = n->Parent())
    if (n->GetComponent<Canvas>()) return true;
  return false;
}

void Canvas::OnCreate() { Layout(); }

void Canvas::OnUpdate(float deltaTime) {
  (void)deltaTime;
  LayoutIfScreenChanged();
}

void Canvas::LayoutIfScreenChanged() {
  if (laidOutFor_ != GetScene().ScreenVersion()) Layout();
}

void Canvas::Layout() {
  laidOutFor_ = GetScene().ScreenVersion();
  if (mode != Mode::Screen || IsNested()) return;
  SceneNode& node = Node();
  const float s = ScaleFactor();
  // World positions below are screen pixels: the canvas sits at the screen's origin,
  // unrotated, scaled by the fit factor (divided by any parent's scale).
  Vec3 parentScale{1.f};
  if (const SceneNode* parent = node.Parent()) parentScale = parent->LossyScale();
  auto safeDiv = [](float a, float b) { return b != 0.f ? a / b : a; };
  node.SetPosition(Vec3(0.f));
  node.SetRotation(QuatIdentity());
  node.SetLocalScale(Vec3(safeDiv(s, parentScale.x), safeDiv(s, parentScale.y), safeDiv(1.f, parentScale.z)));
  // The canvas's own rect, if it has one, is the whole screen.
  if (UIRect* own = node.GetComponent<UIRect>()) {
    own->size = ReferenceSize();
    own->pivot = Vec2(0.f);
  }
  for (size_t i = 0; i < node.ChildCount(); ++i)
    if (UIRect* rect = node.Child(i).GetComponent<UIRect>()) rect->ApplyAnchor();
}

std::vector<Canvas*> Canvas::ScreenCanvases(Scene& scene) {
  std::vector<Canvas*> out;
  scene.WalkNodes([&](SceneNode& n) {
    if (!n.ActiveInHierarchy()) return;
    for (const auto& c : n.Components())
      if (auto* canvas = dynamic_cast<Canvas*>(c.get());
          canvas && canvas->mode == Mode::Screen && canvas->IsActiveAndEnabled() && !canvas->IsPendingDestroy())
        out.push_back(canvas);
  });
  std::stable_sort(out.begin(), out.end(), [](const Canvas* a, const Canvas* b) { return a->sortOrder < b->sortOrder; });
  return out;
}

}  // namespace engine
