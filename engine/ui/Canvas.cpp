#include "engine/ui/Canvas.h"

#include "engine/core/Scene.h"
#include "engine/ui/UIRect.h"

#include <algorithm>
#include <utility>
#include <vector>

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

namespace {

// The screen canvases of a scene in draw order, kept up to date as canvases come and go, so
// that hit tests and drawing never walk the whole tree. The order among canvases of equal
// sortOrder is their tree order, worked out again only when the set changes.
class CanvasRegistry : public SceneService {
 public:
  explicit CanvasRegistry(Scene& /*scene*/) {}
  FrameStages Stages() const override { return kNoStage; }

  void Add(Canvas& c) {
    members_.emplace_back(&c);
    dirty_ = true;
  }
  void Remove(Canvas& c) {
    std::erase_if(members_, [&](const Handle<Canvas>& h) { return h.Get() == &c || !h; });
    dirty_ = true;
  }

  const std::vector<Canvas*>& Ordered() {
    if (dirty_) Rebuild();
    result_.clear();
    for (Canvas* c : ordered_)
      if (c->mode == Canvas::Mode::Screen && c->IsActiveAndEnabled() && !c->IsPendingDestroy()) result_.push_back(c);
    return result_;
  }

 private:
  // Tree order is read from each canvas's path of sibling indices (which nodes keep), not by
  // walking the tree: a scene may hold thousands of nodes (a full box panel) and a canvas
  // comes or goes with every modal screen.
  void Rebuild() {
    dirty_ = false;
    std::vector<std::pair<std::vector<int>, Canvas*>> keyed;
    for (const auto& h : members_) {
      Canvas* c = h.Get();
      if (!c || !c->Node().ActiveInHierarchy()) continue;
      std::vector<int> path;
      for (const SceneNode* n = &c->Node(); n; n = n->Parent()) path.push_back(n->SiblingIndex());
      std::reverse(path.begin(), path.end());
      keyed.emplace_back(std::move(path), c);
    }
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) {
      return a.second->sortOrder != b.second->sortOrder ? a.second->sortOrder < b.second->sortOrder : a.first < b.first;
    });
    ordered_.clear();
    for (const auto& [path, c] : keyed) ordered_.push_back(c);
  }

  std::vector<Handle<Canvas>> members_;
  std::vector<Canvas*> ordered_;
  std::vector<Canvas*> result_;
  bool dirty_ = true;
};

// The registry is this file's own bookkeeping, which no scene builder configures: the first
// screen canvas of a scene makes it.
CanvasRegistry& Registry(Scene& scene) {
  if (auto* registry = scene.FindService<CanvasRegistry>()) return *registry;
  return scene.AddService<CanvasRegistry>();
}

}  // namespace

void Canvas::OnEnable() {
  // World canvases (bars, labels) come and go with their objects and are never hit-tested.
  if (mode == Mode::Screen) Registry(GetScene()).Add(*this);
}

void Canvas::OnDisable() {
  if (mode == Mode::Screen) Registry(GetScene()).Remove(*this);
}

std::vector<Canvas*> Canvas::ScreenCanvases(Scene& scene) {
  auto* registry = scene.FindService<CanvasRegistry>();
  return registry ? registry->Ordered() : std::vector<Canvas*>{};
}

}  // namespace engine
