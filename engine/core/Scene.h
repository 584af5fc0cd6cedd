// A scene: the node tree, the frame loop that runs the components' lifecycle steps, game
// time, deferred destruction and the scene's services.
//
// Frame order (Frame), the one place that owns it:
//   1. time: the scaled frame duration and the time since start advance
//   2. Input services: pointer routing and keys of this frame
//   3. start steps of components that have not started (ExecutionOrder, then creation order)
//   4. per-frame steps
//   5. Routines services: timed routines resume
//   6. Tweens services
//   7. fixed steps: per 0.02 s of accumulated game time, the components' fixed steps, then
//      the FixedStep services (physics)
//   8. deferred destroys: nodes and components destroyed during the frame go now
//   9. EndOfFrame services: the store commits this frame's changes
// Rendering happens outside, after Frame returns.
//
// Start-up: add the scene's services, build the scene (CreateNode / AddComponent run no
// lifecycle step while the scene is not running), inject it (the di library), then
// RunCreationSteps(): creation and enable steps of every active component, by ExecutionOrder.
// Start steps run in the first Frame.
#pragma once

#include "engine/core/GameEvent.h"
#include "engine/core/GameTime.h"
#include "engine/core/Math.h"
#include "engine/core/SceneNode.h"
#include "engine/core/SceneService.h"

#include <array>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <typeindex>
#include <typeinfo>
#include <unordered_set>
#include <utility>
#include <vector>

namespace engine {

// A scene asked for a service that its builder never made.
class MissingServiceError : public std::logic_error {
 public:
  using std::logic_error::logic_error;
};

class Scene {
 public:
  Scene();
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  // --- nodes -----------------------------------------------------------------------------
  SceneNode& CreateNode(std::string name, SceneNode* parent = nullptr);
  // The invisible root above every top-level node.
  SceneNode& Root() { return *root_; }
  // An inactive root outside the tree, for template prototypes: nodes below it are never
  // created, started, found by scene queries or drawn.
  SceneNode& PrototypeRoot() { return *prototypes_; }
  // Visits every node, depth first, top-level nodes in order.
  template <class F>
  void WalkNodes(F&& visit) {
    for (size_t i = 0; i < root_->children_.size(); ++i) root_->children_[i]->Walk(visit);
  }
  // First component of type T in the scene (depth first), inactive nodes included.
  template <class T>
  T* FindComponent() {
    for (const auto& top : root_->children_)
      if (T* t = top->GetComponentInChildren<T>(true)) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> FindComponents() {
    std::vector<T*> out;
    for (const auto& top : root_->children_) {
      auto part = top->GetComponentsInChildren<T>(true);
      out.insert(out.end(), part.begin(), part.end());
    }
    return out;
  }

  // Requests destruction; it takes effect at the end of the frame (or at once, when the scene
  // is not inside a frame and not running).
  void Destroy(SceneNode& node);
  void Destroy(Component& component);

  // --- lifecycle -------------------------------------------------------------------------
  bool IsRunning() const { return running_; }
  // Creation and enable steps of every active component; the scene is running afterwards.
  void RunCreationSteps();
  void Frame(float unscaledDeltaTime);
  // Application-quit steps of active components, then the services' quit (once).
  void Quit();
  bool HasQuit() const { return quit_; }

  // While a BuildScope lives, new nodes and components run no lifecycle step; ActivateSubtree
  // then runs creation and enable for the active part of a freshly built subtree. Used by
  // template instantiation, which injects the subtree in between.
  class BuildScope {
   public:
    explicit BuildScope(Scene& scene) : scene_(scene) { ++scene_.buildDepth_; }
    ~BuildScope() { --scene_.buildDepth_; }
    BuildScope(const BuildScope&) = delete;
    BuildScope& operator=(const BuildScope&) = delete;

   private:
    Scene& scene_;
  };
  void ActivateSubtree(SceneNode& node);

  // --- time and screen -------------------------------------------------------------------
  GameTime& Time() { return time_; }
  const GameTime& Time() const { return time_; }
  // Size of the screen (or window) in pixels; UI and the camera read it.
  Vec2 ScreenSize() const { return screenSize_; }
  void SetScreenSize(Vec2 size);
  // Grows with every change of the screen size.
  uint64_t ScreenVersion() const { return screenVersion_; }
  // Raised by SetScreenSize with the new size, before anything is laid out for it (layouts
  // follow lazily, at the next hit test or frame), so that what arranges the screen by its
  // shape (a portrait or a landscape layout) is in place before either.
  GameEvent<Vec2> ScreenSizeChanged;

  // --- services --------------------------------------------------------------------------
  // Services are made explicitly, once each, by whoever builds the scene (AddService), before
  // the components that use them run. Nothing makes one as a side effect of asking: a scene
  // never plays on a default that nobody chose (a store in memory only, say).
  //
  // The scene's service of type S; MissingServiceError naming S when it has none.
  template <class S>
  S& Service() {
    if (S* s = FindService<S>()) return *s;
    ThrowMissingService(typeid(S));
  }
  // Makes the scene's S, constructed as S(scene, args...); std::logic_error naming S when
  // the scene already has one.
  template <class S, class... A>
  S& AddService(A&&... args) {
    if (FindService<S>()) ThrowDuplicateService(typeid(S));
    auto owned = std::make_unique<S>(*this, std::forward<A>(args)...);
    S& ref = *owned;
    services_.emplace_back(&typeid(S), std::move(owned));
    const FrameStages stages = ref.Stages();
    for (unsigned k = 0; k < kFrameStageCount; ++k)
      if (stages & (1u << k)) stageServices_[k].push_back(&ref);
    return ref;
  }
  template <class S>
  S* FindService() const {
    // Components look services up many times a frame (every projection asks for the
    // cameras): a service found once is kept in a slot of its type, so the next lookup is an
    // index instead of a walk of every service.
    const size_t slot = ServiceSlot<S>();
    if (slot < serviceSlots_.size() && serviceSlots_[slot]) return static_cast<S*>(serviceSlots_[slot]);
    S* found = nullptr;
    // Addresses first (one type_info per type in practice), and only then type equality,
    // which compares names, for a type that came with a second type_info object.
    const std::type_info& key = typeid(S);
    for (const auto& [type, service] : services_)
      if (type == &key) {
        found = static_cast<S*>(service.get());
        break;
      }
    if (!found)
      for (const auto& [type, service] : services_)
        if (*type == key) {
          found = static_cast<S*>(service.get());
          break;
        }
    if (found && !tearingDown_) {
      if (serviceSlots_.size() <= slot) serviceSlots_.resize(slot + 1, nullptr);
      serviceSlots_[slot] = found;
    }
    return found;
  }

 private:
  friend class SceneNode;
  friend class Component;

  [[noreturn]] static void ThrowMissingService(const std::type_info& type);
  [[noreturn]] static void ThrowDuplicateService(const std::type_info& type);
  void OnComponentAttached(Component& c);
  void CreateAndEnable(Component& c);
  void Enable(Component& c);
  void Disable(Component& c);
  void RunPendingStarts();
  void RegisterLive(Component& c);
  void UnregisterLive(Component& c);
  void CompactLive();
  // Frees the destroyed objects once enough have gathered (or at once with `now`).
  void ReleaseGraveyard(bool now);
  // A per-frame or fixed step list: the enabled components of types that may have the step,
  // by (ExecutionOrder, creation). Disabled components leave it as it is walked and come back
  // when enabled again, so hidden subtrees (a box panel of thousands of entries, the meshes of
  // other levels) cost the walk nothing; a type that showed it has no step is never listed.
  struct StepList {
    bool Component::*noStep;  // the component's type has no such step
    bool Component::*listed;  // the component is in `entries` or `waiting`
    std::vector<Component*> entries;
    // Enabled since the last walk; merged in, in one pass, before the next walk.
    std::vector<Component*> waiting;
    // Compared by address, which is cheap; a type that were to have two type_info objects
    // would only be learned twice, each of its components still being called once.
    std::unordered_set<const std::type_info*> typesWithout;
    bool purge = false;  // a type was learned: drop its waiting components at the next walk

    bool Knows(const std::type_info& type) const { return typesWithout.count(&type) != 0; }
    // True when the type was not known yet.
    bool Learn(const std::type_info& type) { return typesWithout.insert(&type).second; }
  };
  // Puts an enabled component on the list's waiting line (unless its type has no step).
  void List(StepList& list, Component& c);
  void MergeWaiting(StepList& list);
  template <class Step>
  void WalkSteps(StepList& list, Step step);
  void ActivityChanged(SceneNode& node, bool wasActive);
  void FlushDestroyed();
  void DestroyNow(SceneNode& node);
  void DestroyNow(Component& component);
  void RunStage(FrameStage stage, float dt);
  bool Live() const { return running_ && buildDepth_ == 0; }

  std::unique_ptr<SceneNode> root_;
  std::unique_ptr<SceneNode> prototypes_;
  std::vector<std::pair<const std::type_info*, std::unique_ptr<SceneService>>> services_;
  // The services that run at each stage, in the order they were added.
  std::array<std::vector<SceneService*>, kFrameStageCount> stageServices_;
  // The services found so far, by ServiceSlot (none while the scene is torn down).
  mutable std::vector<SceneService*> serviceSlots_;
  bool tearingDown_ = false;
  static size_t NextServiceSlot();
  template <class S>
  static size_t ServiceSlot() {
    static const size_t slot = NextServiceSlot();
    return slot;
  }
  GameTime time_;
  Vec2 screenSize_{540.f, 960.f};
  uint64_t screenVersion_ = 1;

  // Created components by (ExecutionOrder, creation step), for the quit step; the two step
  // lists hold only the enabled ones (see StepList). Destroyed components leave every list at
  // the compaction that comes before their memory is released from the graveyard (in batches
  // of kGraveyardBatch objects).
  std::vector<Component*> live_;
  StepList updaters_{&Component::noUpdate_, &Component::listedUpdate_, {}, {}, {}, false};
  StepList fixedUpdaters_{&Component::noFixedUpdate_, &Component::listedFixed_, {}, {}, {}, false};
  uint64_t created_ = 0;  // creation counter: the order of components within an ExecutionOrder
  static constexpr size_t kGraveyardBatch = 64;
  std::vector<std::unique_ptr<SceneNode>> graveyardNodes_;
  std::vector<std::unique_ptr<Component>> graveyardComponents_;
  std::vector<Handle<Component>> pendingStart_;
  std::vector<Handle<SceneNode>> destroyNodes_;
  std::vector<Handle<Component>> destroyComponents_;
  uint64_t sequence_ = 0;
  int walking_ = 0;
  bool needsCompact_ = false;
  int buildDepth_ = 0;
  bool running_ = false;
  bool inFrame_ = false;
  bool quit_ = false;
};

}  // namespace engine
