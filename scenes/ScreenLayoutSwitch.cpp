/*
 * Finds the nodes that a screen layout names and writes the fitting arrangement onto them. Bind
 * keeps the layout, resolves both arrangements to handles, collects the canvases and subscribes to
 * size changes; after that OnScreenSizeChanged picks an arrangement with its bound list and Apply
 * writes it. Nodes and canvases are looked up only in Bind, so they must exist before it runs.
 * Apply skips values an arrangement leaves out, so a property that should differ between the two
 * shapes has to be given in both.
 */
#include "scenes/ScreenLayoutSwitch.h"

#include "engine/core/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UIRect.h"
#include "engine/view/SceneCamera.h"
#include "persistent_storage/ConfigAssets.h"

namespace scenes {

// Takes one name per round and looks among direct children only; the first child of that name
// wins. For "Hud/TopBar" the first round finds "Hud" and leaves "TopBar"; the second finds no
// slash, takes the whole rest and empties the path, which ends the loop.
engine::SceneNode* FindNodeByPath(engine::Scene& scene, std::string_view path) {
  engine::SceneNode* node = &scene.Root();
  while (!path.empty()) {
    const size_t slash = path.find('/');
    const std::string_view name = path.substr(0, slash);
    engine::SceneNode* next = nullptr;
    for (size_t i = 0; i < node->ChildCount() && !next; ++i)
      if (node->Child(i).Name() == name) next = &node->Child(i);
    if (!next) return nullptr;
    node = next;
    path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
  }
  // An empty path never leaves the root and counts as not found.
  return node == &scene.Root() ? nullptr : node;
}

void ScreenLayoutSwitch::Bind(ScreenLayout layout, const std::string& source) {
  // Stored before resolving, because Resolve keeps pointers to the placements inside layout_.
  // Changing its vectors later would leave those pointers dangling.
  layout_ = std::move(layout);
  // Both are resolved at once, so a wrong landscape path shows up on a portrait screen too.
  portrait_ = Resolve(layout_.portrait, source, "portrait");
  landscape_ = Resolve(layout_.landscape, source, "landscape");
  canvases_.clear();
  for (engine::Canvas* canvas : GetScene().FindComponents<engine::Canvas>())
    if (canvas->mode == engine::Canvas::Mode::Screen && !canvas->IsNested()) canvases_.emplace_back(canvas);
  GetScene().ScreenSizeChanged.Add(this, &ScreenLayoutSwitch::OnScreenSizeChanged);
  // The event reports later changes only, so the first arrangement is applied by hand.
  OnScreenSizeChanged(GetScene().ScreenSize());
}

const ScreenArrangement& ScreenLayoutSwitch::Current() const {
  return layout_.For(const_cast<ScreenLayoutSwitch*>(this)->GetScene().ScreenSize());
}

ScreenLayoutSwitch::Bound ScreenLayoutSwitch::Resolve(const ScreenArrangement& arrangement, const std::string& source,
                                                      const char* which) {
  // Must throw: the code after each call uses the pointer that was found to be null.
  auto fail = [&](const std::string& kind, const std::string& path, const char* problem) {
    throw PersistentStorage::ConfigError("Screen layout " + source + ": " + which + "." + kind + "." + path + ": " + problem);
  };
  Bound bound;
  // Bound by reference so that &placement is the address of the stored element, not of a loop
  // copy.
  for (const auto& [path, placement] : arrangement.rects) {
    engine::SceneNode* node = FindNodeByPath(GetScene(), path);
    if (!node) fail("rects", path, "no such node in the scene");
    auto* rect = node->GetComponent<engine::UIRect>();
    if (!rect) fail("rects", path, "the node has no rect");
    bound.rects.push_back({rect, &placement});
  }
  for (const auto& [path, placement] : arrangement.cameras) {
    engine::SceneNode* node = FindNodeByPath(GetScene(), path);
    if (!node) fail("cameras", path, "no such node in the scene");
    auto* camera = node->GetComponent<engine::SceneCamera>();
    if (!camera) fail("cameras", path, "the node has no camera");
    bound.cameras.push_back({camera, &placement});
  }
  return bound;
}

void ScreenLayoutSwitch::OnScreenSizeChanged(engine::Vec2 size) {
  // Comparing addresses leaves the choice to For alone. A square screen, say 800 by 800, is not
  // wider than tall and gets portrait.
  const bool landscape = &layout_.For(size) == &layout_.landscape;
  Apply(landscape ? layout_.landscape : layout_.portrait, landscape ? landscape_ : portrait_);
}

void ScreenLayoutSwitch::Apply(const ScreenArrangement& arrangement, const Bound& bound) {
  for (const auto& h : canvases_)
    if (engine::Canvas* canvas = h.Get()) canvas->referenceResolution = arrangement.referenceResolution;

  for (const BoundCamera& b : bound.cameras) {
    engine::SceneCamera* camera = b.camera.Get();
    if (!camera) continue;
    const CameraPlacement& c = *b.placement;
    engine::SceneNode& node = camera->Node();
    if (c.position) node.SetPosition(*c.position);
    if (c.euler) node.SetEulerAngles(*c.euler);
    if (c.fieldOfView) camera->fieldOfView = *c.fieldOfView;
    if (c.viewport) camera->viewport = *c.viewport;
    if (c.lensShift) camera->lensShift = *c.lensShift;
    if (c.subject) camera->subject = *c.subject;
    // Comes last, so a camera that is switched on already has its new values.
    if (c.active) node.SetActive(*c.active);
  }

  for (const BoundRect& b : bound.rects) {
    engine::UIRect* rect = b.rect.Get();
    if (!rect) continue;
    const RectPlacement& r = *b.placement;
    if (r.pivot) rect->pivot = *r.pivot;
    if (r.size) rect->size = *r.size;
    // anchorMax is used without a test of its own; Reader::Rect has made sure that it comes with
    // anchorMin.
    if (r.anchorMin) {
      rect->anchored = true;
      rect->anchorBox = true;
      rect->anchorMin = *r.anchorMin;
      rect->anchorMax = *r.anchorMax;
      rect->offsetMin = r.offsetMin;
      rect->offsetMax = r.offsetMax;
    } else if (r.anchor) {
      rect->anchored = true;
      // Cleared again because the other arrangement may have made this element a box.
      rect->anchorBox = false;
      rect->anchor = *r.anchor;
      if (r.position) rect->anchoredPosition = *r.position;
    } else if (r.position) {
      engine::SceneNode& node = rect->Node();
      // The layout gives x and y only; the node keeps its own z.
      node.SetLocalPosition(engine::Vec3(*r.position, node.LocalPosition().z));
    }
  }

  // Placed for the new arrangement now; the canvases also do it again lazily for the size.
  for (const auto& h : canvases_)
    if (engine::Canvas* canvas = h.Get(); canvas && canvas->IsCreated()) canvas->Layout();
}

}  // namespace scenes
