/*
 * Puts the authored arrangements onto the live scene and swaps them when the screen changes shape.
 * Bind resolves each node path once, keeping the component, its values as built and a pointer to
 * its placement in either arrangement; it then listens for size changes and applies the current
 * one at once. From then on each change runs Apply, which undoes what the other arrangement sets
 * and writes its own members. The scene must therefore be fully built, with its values untouched
 * by a layout, when Bind runs.
 */
#include "scenes/ScreenLayoutSwitch.h"

#include "engine/core/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UIRect.h"
#include "engine/view/SceneCamera.h"
#include "persistent_storage/ConfigAssets.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <vector>

namespace scenes {

// Descends one name at a time: "Hud/Money" looks for "Hud" under the root, then "Money" under
// that. Among siblings of the same name the first wins. An empty path would end on the root itself
// and gives null, as an unknown name does.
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
    // The last name needs its own case: npos + 1 wraps to 0, so substr would return the same text
    // again and the loop would not end.
    path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
  }
  return node == &scene.Root() ? nullptr : node;
}

// The reverse of FindNodeByPath: the root's name is left out, so the result has the form the
// layout file uses.
std::string NodePath(engine::Scene& scene, const engine::SceneNode& node) {
  std::string path = node.Name();
  for (const engine::SceneNode* up = node.Parent(); up && up != &scene.Root(); up = up->Parent()) path = up->Name() + "/" + path;
  return path;
}

// The layout is stored before anything is resolved because the bound entries point into layout_.
// Replacing layout_ would leave earlier entries pointing at old placements, hence the cleared
// lists.
void ScreenLayoutSwitch::Bind(ScreenLayout layout, const std::string& source) {
  layout_ = std::move(layout);
  rects_.clear();
  cameras_.clear();
  Resolve(layout_.portrait, source, "portrait", false);
  Resolve(layout_.landscape, source, "landscape", true);
  canvases_.clear();
  // Only outermost screen canvases are collected; nested ones and those in the world do not get
  // the reference resolution.
  for (engine::Canvas* canvas : GetScene().FindComponents<engine::Canvas>())
    if (canvas->mode == engine::Canvas::Mode::Screen && !canvas->IsNested()) canvases_.emplace_back(canvas);
  GetScene().ScreenSizeChanged.Add(this, &ScreenLayoutSwitch::OnScreenSizeChanged);
  // Applies the arrangement for the present size now instead of waiting for the first change.
  OnScreenSizeChanged(GetScene().ScreenSize());
}

const ScreenArrangement& ScreenLayoutSwitch::Current() const {
  // The cast only makes GetScene callable from a const method; nothing is modified.
  return layout_.For(const_cast<ScreenLayoutSwitch*>(this)->GetScene().ScreenSize());
}

// Runs once per arrangement, before anything is applied, so both passes see the scene's own
// values. A component named in both gets one entry with two placement pointers; one named in a
// single arrangement keeps null for the other, which Apply reads as "nothing to set" or "nothing
// to undo".
void ScreenLayoutSwitch::Resolve(const ScreenArrangement& arrangement, const std::string& source, const char* which,
                                 bool landscape) {
  // Always throws, so the code after each check can use the pointer.
  auto fail = [&](const std::string& kind, const std::string& path, const char* problem) {
    throw PersistentStorage::ConfigError("Screen layout " + source + ": " + which + "." + kind + "." + path + ": " + problem);
  };
  for (const auto& [path, placement] : arrangement.rects) {
    engine::SceneNode* node = FindNodeByPath(GetScene(), path);
    if (!node) fail("rects", path, "no such node in the scene");
    auto* rect = node->GetComponent<engine::UIRect>();
    if (!rect) fail("rects", path, "the node has no rect");
    auto it = std::find_if(rects_.begin(), rects_.end(), [&](const BoundRect& b) { return b.rect.Get() == rect; });
    if (it == rects_.end()) {
      BoundRect bound;
      bound.rect = rect;
      // The values are given by position, so their order must stay in step with RectState. The
      // node's local position is saved as well because a rect without an anchor is moved through
      // its node.
      bound.built = {rect->size,      rect->pivot,     rect->anchored,  rect->anchorBox, rect->anchor,
                     rect->anchoredPosition, rect->anchorMin, rect->anchorMax, rect->offsetMin, rect->offsetMax,
                     node->LocalPosition()};
      rects_.push_back(bound);
      it = std::prev(rects_.end());
    }
    (landscape ? it->landscape : it->portrait) = &placement;
  }
  // A button goes where the layout puts it or its panel: one the layout does not name (a new
  // button, a misspelt path) would sit wherever it was made, over another button, unnoticed.
  std::vector<const engine::SceneNode*> placed;
  // Counts only this arrangement's entries: a button placed in portrait alone still fails the
  // landscape pass.
  for (const BoundRect& b : rects_)
    if ((landscape ? b.landscape : b.portrait) && b.rect.Get()) placed.push_back(&b.rect.Get()->Node());
  for (engine::UIButton* button : GetScene().FindComponents<engine::UIButton>()) {
    const engine::Canvas* canvas = nullptr;
    bool isPlaced = false;
    // Climbs from the button itself, so an entry for "Hud/Panel" covers "Hud/Panel/Buy". Without
    // an entry the climb reaches the top, and the outermost canvas met decides whether the button
    // belongs to the screen.
    for (const engine::SceneNode* node = &button->Node(); node && !isPlaced; node = node->Parent()) {
      isPlaced = std::find(placed.begin(), placed.end(), node) != placed.end();
      if (const auto* c = node->GetComponent<engine::Canvas>()) canvas = c;
    }
    // Buttons in the world (a canvas that is not the screen's) are placed by the world.
    if (isPlaced || !canvas || canvas->mode != engine::Canvas::Mode::Screen) continue;
    fail("rects", NodePath(GetScene(), button->Node()),
         "the button has no entry, nor has any node above it below its canvas (every button on the screen is placed by "
         "the layout; add its entry to both arrangements)");
  }
  for (const auto& [path, placement] : arrangement.cameras) {
    engine::SceneNode* node = FindNodeByPath(GetScene(), path);
    if (!node) fail("cameras", path, "no such node in the scene");
    auto* camera = node->GetComponent<engine::SceneCamera>();
    if (!camera) fail("cameras", path, "the node has no camera");
    auto it = std::find_if(cameras_.begin(), cameras_.end(), [&](const BoundCamera& b) { return b.camera.Get() == camera; });
    if (it == cameras_.end()) {
      BoundCamera bound;
      bound.camera = camera;
      // Each field Apply later dereferences is filled here. minAspect has none of its own, since
      // it acts on the camera only through fieldOfView.
      bound.built.active = node->ActiveSelf();
      bound.built.position = node->Position();
      bound.built.euler = node->EulerAngles();
      bound.built.fieldOfView = camera->fieldOfView;
      bound.built.viewport = camera->viewport;
      bound.built.lensShift = camera->lensShift;
      bound.built.subject = camera->subject;
      cameras_.push_back(bound);
      it = std::prev(cameras_.end());
    }
    (landscape ? it->landscape : it->portrait) = &placement;
  }
}

void ScreenLayoutSwitch::OnScreenSizeChanged(engine::Vec2 size) {
  // For returns a reference to one of the two members, so its address tells which was chosen and
  // the rule stays in one place; a square screen counts as portrait.
  const bool landscape = &layout_.For(size) == &layout_.landscape;
  Apply(landscape ? layout_.landscape : layout_.portrait, landscape, size);
}

namespace {

// The vertical field of view that shows as much across on a viewport of `aspect` as `fov`
// shows on one of `minAspect`; `fov` itself on a viewport at least that wide.
float WidenedFieldOfView(float fov, std::optional<float> minAspect, float aspect) {
  // An aspect of 0 is how Apply reports a viewport without a usable height; the angle then stays
  // as authored.
  if (!minAspect || !(aspect > 0.f) || aspect >= *minAspect) return fov;
  constexpr float kDegToRad = 3.14159265358979f / 180.f;
  // The width shown grows with tan(fov / 2) * aspect, so the tangent is scaled by the ratio of the
  // aspects. With 60 degrees, minAspect 0.5625 and aspect 0.45 the ratio is 1.25, the tangent goes
  // from 0.577 to 0.722 and the angle becomes about 71.6 degrees.
  const float tanHalf = std::tan(fov * kDegToRad * 0.5f) * (*minAspect / aspect);
  // On extremely narrow viewports the angle would approach 180 degrees; at the cap of 150 less
  // shows across than at minAspect.
  return std::min(2.f * std::atan(tanHalf) / kDegToRad, 150.f);
}

}  // namespace

// Also runs when the size changes but the orientation does not, since the widened field of view
// depends on the exact aspect. Repeating it is harmless: each value is written from the built
// state or the layout, not from the previous result.
void ScreenLayoutSwitch::Apply(const ScreenArrangement& arrangement, bool landscape, engine::Vec2 screen) {
  for (const auto& h : canvases_)
    if (engine::Canvas* canvas = h.Get()) canvas->referenceResolution = arrangement.referenceResolution;

  // What the other arrangement set and this one may not goes back to the scene's own value
  // first; then this arrangement's members. So the screen after a turn is the screen of a
  // fresh start in the new orientation, whatever came before.
  for (const BoundCamera& b : cameras_) {
    engine::SceneCamera* camera = b.camera.Get();
    // The component may have gone since Bind; its entry is then skipped.
    if (!camera) continue;
    const CameraPlacement* mine = landscape ? b.landscape : b.portrait;
    const CameraPlacement* other = landscape ? b.portrait : b.landscape;
    engine::SceneNode& node = camera->Node();
    if (other) {
      if (other->position) node.SetPosition(*b.built.position);
      if (other->euler) node.SetEulerAngles(*b.built.euler);
      // minAspect alone is enough to have changed the field of view, so it triggers the restore
      // too.
      if (other->fieldOfView || other->minAspect) camera->fieldOfView = *b.built.fieldOfView;
      if (other->viewport) camera->viewport = *b.built.viewport;
      if (other->lensShift) camera->lensShift = *b.built.lensShift;
      // Copied without dereferencing, so a camera built without a subject goes back to having
      // none.
      if (other->subject) camera->subject = b.built.subject;
      if (other->active) node.SetActive(*b.built.active);
    }
    if (!mine) continue;
    const CameraPlacement& c = *mine;
    if (c.position) node.SetPosition(*c.position);
    if (c.euler) node.SetEulerAngles(*c.euler);
    if (c.viewport) camera->viewport = *c.viewport;
    if (c.lensShift) camera->lensShift = *c.lensShift;
    if (c.subject) camera->subject = *c.subject;
    // Must follow the viewport assignment, whose new shape it reads. It starts from the authored
    // or built angle rather than the camera's current one, so widening does not add up over
    // several size changes.
    if (c.fieldOfView || c.minAspect) {
      const engine::Vec2 share = camera->viewport.max - camera->viewport.min;
      // The viewport's own width over height in pixels: the right half of a 1920 x 1080 screen
      // gives 0.5 * 1920 / 1080, about 0.89.
      const float aspect = screen.y > 0.f && share.y > 0.f ? share.x * screen.x / (share.y * screen.y) : 0.f;
      camera->fieldOfView = WidenedFieldOfView(c.fieldOfView.value_or(*b.built.fieldOfView), c.minAspect, aspect);
    }
    if (c.active) node.SetActive(*c.active);
  }

  for (const BoundRect& b : rects_) {
    engine::UIRect* rect = b.rect.Get();
    if (!rect) continue;
    const RectPlacement* mine = landscape ? b.landscape : b.portrait;
    const RectPlacement* other = landscape ? b.portrait : b.landscape;
    engine::SceneNode& node = rect->Node();
    if (other) {
      const RectState& s = b.built;
      if (other->pivot) rect->pivot = s.pivot;
      if (other->size) rect->size = s.size;
      // The anchor fields go back as one group, because either kind of anchor also switches the
      // anchored and anchorBox flags. "position" is undone where it was written: in
      // anchoredPosition for an anchored rect, on the node otherwise.
      if (other->anchor || other->anchorMin) {
        rect->anchored = s.anchored;
        rect->anchorBox = s.anchorBox;
        rect->anchor = s.anchor;
        rect->anchorMin = s.anchorMin;
        rect->anchorMax = s.anchorMax;
        rect->offsetMin = s.offsetMin;
        rect->offsetMax = s.offsetMax;
        if (other->position) rect->anchoredPosition = s.anchoredPosition;
      } else if (other->position) {
        node.SetLocalPosition(s.localPosition);
      }
    }
    if (!mine) continue;
    const RectPlacement& r = *mine;
    if (r.pivot) rect->pivot = *r.pivot;
    if (r.size) rect->size = *r.size;
    // Reader::Rect has ensured that anchorMax is set too and that no anchor point comes with the
    // box.
    if (r.anchorMin) {
      rect->anchored = true;
      rect->anchorBox = true;
      rect->anchorMin = *r.anchorMin;
      rect->anchorMax = *r.anchorMax;
      rect->offsetMin = r.offsetMin;
      rect->offsetMax = r.offsetMax;
    } else if (r.anchor) {
      rect->anchored = true;
      rect->anchorBox = false;
      rect->anchor = *r.anchor;
      if (r.position) rect->anchoredPosition = *r.position;
    } else if (r.position) {
      // The layout gives only x and y; the node keeps its own depth.
      node.SetLocalPosition(engine::Vec3(*r.position, node.LocalPosition().z));
    }
  }

  // Placed for the new arrangement now; the canvases also do it again lazily for the size.
  for (const auto& h : canvases_)
    if (engine::Canvas* canvas = h.Get(); canvas && canvas->IsCreated()) canvas->Layout();
}

}  // namespace scenes
