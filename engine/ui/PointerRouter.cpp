#include "engine/ui/PointerRouter.h"

#include "engine/core/Scene.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/TextInputField.h"
#include "engine/ui/UIRect.h"
#include "engine/view/SceneCamera.h"

#include <algorithm>
#include <vector>

namespace engine {
namespace {

constexpr float kWorldRayLength = 1000.f;

bool NodeGoing(const SceneNode& node) {
  for (const SceneNode* n = &node; n; n = n->Parent())
    if (n->IsPendingDestroy()) return true;
  return false;
}

// A component that may receive an event now: active, enabled and not on its way out.
bool Receptive(const Component& c) { return c.IsActiveAndEnabled() && !c.IsPendingDestroy() && !NodeGoing(c.Node()); }

template <class I>
bool Receptive(I* handler) {
  const auto* c = dynamic_cast<const Component*>(handler);
  return c && Receptive(*c);
}

// The nearest receptive handler of type I on `node` or its ancestors.
template <class I>
I* NearestHandler(SceneNode* node) {
  for (SceneNode* n = node; n; n = n->Parent())
    for (const auto& c : n->Components())
      if (auto* handler = dynamic_cast<I*>(c.get()); handler && Receptive(*c)) return handler;
  return nullptr;
}

template <class I>
I* Live(const Handle<I>& h) {
  I* p = h.Get();
  return p && Receptive(p) ? p : nullptr;
}

bool NodeUsable(const Handle<SceneNode>& h) {
  const SceneNode* n = h.Get();
  return n && n->ActiveInHierarchy() && !NodeGoing(*n);
}

// Topmost raycast target in `node`'s subtree: children last to first (later siblings and
// their children draw on top), then the node itself. Nested canvases are layers of their own.
SceneNode* HitInSubtree(SceneNode& node, Vec2 position, const SceneNode& canvasNode) {
  // A node destroyed earlier in the frame is gone for the player already.
  if (!node.ActiveInHierarchy() || node.IsPendingDestroy()) return nullptr;
  if (&node != &canvasNode && node.GetComponent<Canvas>()) return nullptr;
  const auto& children = node.Children();
  for (size_t i = children.size(); i-- > 0;)
    if (SceneNode* hit = HitInSubtree(*children[i], position, canvasNode)) return hit;
  const UIRect* rect = node.GetComponent<UIRect>();
  if (rect && rect->raycastTarget && Receptive(*rect) && rect->GetScreenRect().Contains(position)) return &node;
  return nullptr;
}

}  // namespace

struct PointerRouter::Impl {
  enum class Kind { Down, Move, Up, Type, Backspace, Submit };
  struct Input {
    Kind kind;
    Vec2 position{0.f};
    int pointerId = 0;
    std::string text;
  };

  // One pressed pointer, from its press to its release.
  struct Press {
    int pointerId = 0;
    Vec2 pressPosition{0.f};
    Vec2 lastPosition{0.f};
    bool onUI = false;
    bool moved = false;  // went further than the drag threshold from the press
    bool dragging = false;
    Handle<SceneNode> element;  // UI element or world object pressed
    Handle<IPointerClickHandler> click;
    Handle<IPointerUpHandler> up;
    Handle<IDragHandler> drag;
    Handle<IEndDragHandler> endDrag;
  };

  explicit Impl(Scene& s) : scene(s) {}

  Scene& scene;
  std::vector<Input> queue;
  std::vector<Input> routing;  // the batch being routed; kept, with its room, between frames
  std::vector<Press> presses;
  Handle<TextInputField> focus;

  Press* Find(int pointerId) {
    for (auto& p : presses)
      if (p.pointerId == pointerId) return &p;
    return nullptr;
  }
  void Forget(int pointerId) {
    std::erase_if(presses, [&](const Press& p) { return p.pointerId == pointerId; });
  }
};

PointerRouter::PointerRouter(Scene& scene) : impl_(std::make_unique<Impl>(scene)) {}

PointerRouter::~PointerRouter() = default;

void PointerRouter::PointerDown(Vec2 position, int pointerId) {
  impl_->queue.push_back({Impl::Kind::Down, position, pointerId, {}});
}

void PointerRouter::PointerMove(Vec2 position, int pointerId) {
  impl_->queue.push_back({Impl::Kind::Move, position, pointerId, {}});
}

void PointerRouter::PointerUp(Vec2 position, int pointerId) {
  impl_->queue.push_back({Impl::Kind::Up, position, pointerId, {}});
}

void PointerRouter::TypeText(const std::string& utf8) { impl_->queue.push_back({Impl::Kind::Type, {}, 0, utf8}); }

void PointerRouter::Backspace() { impl_->queue.push_back({Impl::Kind::Backspace, {}, 0, {}}); }

void PointerRouter::Submit() { impl_->queue.push_back({Impl::Kind::Submit, {}, 0, {}}); }

size_t PointerRouter::PendingCount() const { return impl_->queue.size(); }

SceneNode* PointerRouter::HitUI(Vec2 position) {
  auto canvases = Canvas::ScreenCanvases(impl_->scene);
  for (Canvas* canvas : canvases) canvas->LayoutIfScreenChanged();
  for (size_t i = canvases.size(); i-- > 0;)
    if (SceneNode* hit = HitInSubtree(canvases[i]->Node(), position, canvases[i]->Node())) return hit;
  return nullptr;
}

SceneNode* PointerRouter::HitWorld(Vec2 position) {
  SceneCamera* camera = SceneCamera::Main(impl_->scene);
  // No physics world means no collider exists yet: nothing to hit, and none is created here.
  PhysicsWorld* physics = impl_->scene.FindService<PhysicsWorld>();
  if (!camera || !physics) return nullptr;
  auto hit = physics->Raycast(camera->ScreenPointToRay(position), kWorldRayLength, worldMask);
  if (!hit || !hit->node || !hit->node->ActiveInHierarchy() || NodeGoing(*hit->node)) return nullptr;
  return hit->node;
}

TextInputField* PointerRouter::FocusedField() const {
  TextInputField* field = impl_->focus.Get();
  return field && field->IsFocused() ? field : nullptr;
}

void PointerRouter::SetFocusedField(TextInputField* field) {
  TextInputField* previous = FocusedField();
  impl_->focus = field;
  if (previous && previous != field) previous->Unfocus();
}

void PointerRouter::OnStage(FrameStage stage, float dt) {
  (void)dt;
  if (stage != FrameStage::Input) return;
  if (impl_->queue.empty()) return;
  // Only what was queued before this stage: input that handlers queue waits for the next frame.
  // The two lists trade places, so that after the first frames neither allocates.
  std::vector<Impl::Input>& batch = impl_->routing;
  batch.clear();
  batch.swap(impl_->queue);
  for (size_t i = 0; i < batch.size(); ++i) {
    const Impl::Input& input = batch[i];
    switch (input.kind) {
      case Impl::Kind::Down: RouteDown(input.position, input.pointerId); break;
      case Impl::Kind::Move: RouteMove(input.position, input.pointerId); break;
      case Impl::Kind::Up: RouteUp(input.position, input.pointerId); break;
      case Impl::Kind::Type:
        if (TextInputField* f = FocusedField(); f && Receptive(*f)) f->Type(input.text);
        break;
      case Impl::Kind::Backspace:
        if (TextInputField* f = FocusedField(); f && Receptive(*f)) f->Backspace();
        break;
      case Impl::Kind::Submit:
        if (TextInputField* f = FocusedField(); f && Receptive(*f)) f->Unfocus();
        break;
    }
  }
}

void PointerRouter::RouteDown(Vec2 position, int pointerId) {
  // A second press of a pointer that never released (a lost release): end the old one
  // without a click.
  if (impl_->Find(pointerId)) Cancel(pointerId, position);

  Impl::Press press;
  press.pointerId = pointerId;
  press.pressPosition = press.lastPosition = position;
  SceneNode* element = HitUI(position);
  press.onUI = element != nullptr;
  if (!element) element = HitWorld(position);
  press.element = element;
  IPointerClickHandler* click = element ? NearestHandler<IPointerClickHandler>(element) : nullptr;
  press.click = click;

  if (TextInputField* field = FocusedField(); field && click != static_cast<IPointerClickHandler*>(field)) {
    field->Unfocus();
    // The end of the edit may have changed anything.
    if (!NodeUsable(press.element)) press.element.Reset();
  }

  PointerEvent event;
  event.position = event.pressPosition = position;
  event.pointerId = pointerId;
  SceneNode* node = press.element.Get();
  press.up = node ? NearestHandler<IPointerUpHandler>(node) : nullptr;
  IPointerDownHandler* down = node ? NearestHandler<IPointerDownHandler>(node) : nullptr;
  impl_->presses.push_back(press);
  if (down) down->OnPointerDown(event);
}

void PointerRouter::RouteMove(Vec2 position, int pointerId) {
  Impl::Press* found = impl_->Find(pointerId);
  if (!found) return;
  Impl::Press& press = *found;
  PointerEvent event;
  event.position = position;
  event.pressPosition = press.pressPosition;
  event.delta = position - press.lastPosition;
  event.pointerId = pointerId;
  press.lastPosition = position;

  if (!press.moved && glm::length(position - press.pressPosition) > dragThreshold) {
    press.moved = true;
    if (NodeUsable(press.element)) {
      SceneNode* node = press.element.Get();
      IBeginDragHandler* begin = NearestHandler<IBeginDragHandler>(node);
      press.drag = NearestHandler<IDragHandler>(node);
      press.endDrag = NearestHandler<IEndDragHandler>(node);
      press.dragging = begin || !press.drag.IsEmpty() || !press.endDrag.IsEmpty();
      // The handler may release this pointer's state (a nested press); re-find it after.
      if (begin) begin->OnBeginDrag(event);
    }
  }
  Impl::Press* again = impl_->Find(pointerId);
  if (!again || !again->dragging) return;
  if (IDragHandler* drag = Live(again->drag)) drag->OnDrag(event);
}

void PointerRouter::RouteUp(Vec2 position, int pointerId) {
  Impl::Press* found = impl_->Find(pointerId);
  if (!found) return;
  if (found->lastPosition != position) {
    RouteMove(position, pointerId);
    found = impl_->Find(pointerId);
    if (!found) return;
  }
  // Done with the state before any handler runs: handlers may press again.
  const Impl::Press press = *found;
  impl_->Forget(pointerId);

  PointerEvent event;
  event.position = position;
  event.pressPosition = press.pressPosition;
  event.pointerId = pointerId;

  if (IPointerUpHandler* up = Live(press.up)) up->OnPointerUp(event);
  if (press.dragging) {
    if (IEndDragHandler* end = Live(press.endDrag)) end->OnEndDrag(event);
    return;
  }
  IPointerClickHandler* click = Live(press.click);
  if (!click) return;
  if (press.onUI) {
    // Released over an element that leads to the same handler as the pressed one.
    SceneNode* over = HitUI(position);
    if (!over || NearestHandler<IPointerClickHandler>(over) != click) return;
  } else if (press.moved || !NodeUsable(press.element)) {
    return;
  }
  click->OnPointerClick(event);
}

void PointerRouter::Cancel(int pointerId, Vec2 position) {
  Impl::Press* stale = impl_->Find(pointerId);
  if (!stale) return;
  const Impl::Press press = *stale;
  impl_->Forget(pointerId);
  PointerEvent event;
  event.position = position;
  event.pressPosition = press.pressPosition;
  event.pointerId = press.pointerId;
  if (IPointerUpHandler* up = Live(press.up)) up->OnPointerUp(event);
  if (press.dragging)
    if (IEndDragHandler* end = Live(press.endDrag)) end->OnEndDrag(event);
}

}  // namespace engine
