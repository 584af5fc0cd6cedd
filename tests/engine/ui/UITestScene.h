// A scene with a screen canvas and helpers to build UI elements and drive the pointer
// router, frame by frame, as the platform would.
#pragma once

#include "engine/core/Scene.h"
#include "engine/di/InjectionContainer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/PointerEvent.h"
#include "engine/ui/PointerRouter.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UIRect.h"

#include <string>
#include <vector>

namespace uitest {

using namespace engine;

inline constexpr float kFrame = 1.f / 60.f;

// Records every pointer event it gets, in order, as "name:kind".
class EventLog {
 public:
  std::vector<std::string> entries;
  std::vector<Vec2> positions;
  void Add(const std::string& who, const char* kind, const PointerEvent& e) {
    entries.push_back(who + ":" + kind);
    positions.push_back(e.position);
  }
};

class Recorder : public Component,
                 public IPointerClickHandler,
                 public IBeginDragHandler,
                 public IDragHandler,
                 public IEndDragHandler {
 public:
  Recorder(EventLog& log, std::string name) : log_(log), name_(std::move(name)) {}
  void OnPointerClick(const PointerEvent& e) override { log_.Add(name_, "click", e); }
  void OnBeginDrag(const PointerEvent& e) override { log_.Add(name_, "begin", e); }
  void OnDrag(const PointerEvent& e) override { log_.Add(name_, "drag", e); }
  void OnEndDrag(const PointerEvent& e) override { log_.Add(name_, "end", e); }

 private:
  EventLog& log_;
  std::string name_;
};

class ClickCounter : public Component, public IPointerClickHandler {
 public:
  int clicks = 0;
  PointerEvent last;
  void OnPointerClick(const PointerEvent& e) override {
    ++clicks;
    last = e;
  }
};

class UIScene {
 public:
  explicit UIScene(Vec2 screen = {540.f, 960.f}) {
    scene.SetScreenSize(screen);
    scene.AddService<PointerRouter>();
    canvasNode = &scene.CreateNode("Canvas");
    canvas = &canvasNode->AddComponent<Canvas>();
  }

  // A node under `parent` (the canvas when null) at local position `pos` (reference pixels,
  // rect centred on it), hit-tested when `target`.
  SceneNode& Element(const std::string& name, Vec2 pos, Vec2 size, SceneNode* parent = nullptr, bool target = true) {
    SceneNode& n = scene.CreateNode(name, parent ? parent : canvasNode);
    n.SetLocalPosition(Vec3(pos, 0.f));
    auto& rect = n.AddComponent<UIRect>(size);
    rect.raycastTarget = target;
    return n;
  }

  UIButton& Button(const std::string& name, Vec2 pos, Vec2 size, SceneNode* parent = nullptr) {
    SceneNode& n = Element(name, pos, size, parent);
    n.AddComponent<UIImage>();
    return n.AddComponent<UIButton>();
  }

  // A second top-level screen canvas.
  Canvas& AddCanvas(const std::string& name, int sortOrder) {
    auto& c = scene.CreateNode(name).AddComponent<Canvas>();
    c.sortOrder = sortOrder;
    return c;
  }

  void Start() {
    StartScene(scene);
    scene.Frame(kFrame);
  }
  PointerRouter& Router() { return scene.Service<PointerRouter>(); }
  void Frame() { scene.Frame(kFrame); }

  // Press and release at `p` in one frame.
  void Tap(Vec2 p) {
    Router().PointerDown(p);
    Router().PointerUp(p);
    Frame();
  }

  std::string HitName(Vec2 p) {
    SceneNode* n = Router().HitUI(p);
    return n ? n->Name() : "<none>";
  }

  Scene scene;
  SceneNode* canvasNode = nullptr;
  Canvas* canvas = nullptr;
};

}  // namespace uitest
