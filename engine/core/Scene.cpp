#include "engine/core/Scene.h"

#include "engine/core/Log.h"
#include "engine/core/TypeName.h"

#include <algorithm>
#include <atomic>

namespace engine {
namespace {

bool RunsBefore(const Component* a, const Component* b) {
  if (a->ExecutionOrder() != b->ExecutionOrder()) return a->ExecutionOrder() < b->ExecutionOrder();
  return false;
}

// Components of a subtree, depth first, a node's components before its children's.
// Room for a part's or a bullet's components at once, instead of growing the list through
// half a dozen sizes for every part made, shown or destroyed (40 handles stay under a
// kilobyte, which the allocator hands out from its per-thread cache).
constexpr size_t kCollectRoom = 40;

std::vector<Handle<Component>> CollectComponents(SceneNode& node) {
  std::vector<Handle<Component>> out;
  out.reserve(kCollectRoom);
  node.Walk([&](SceneNode& n) {
    for (const auto& c : n.Components()) out.emplace_back(c.get());
  });
  return out;
}

// The same for the part of a subtree whose activity follows the subtree's root: a child that is
// switched off itself stays inactive whatever its parents do, so it and everything below it are
// left out (a hidden box panel's thousands of waiting entries when the panel opens or closes).
std::vector<Handle<Component>> CollectFollowing(SceneNode& node) {
  std::vector<Handle<Component>> out;
  out.reserve(kCollectRoom);
  auto visit = [&out](auto& self, SceneNode& n) -> void {
    for (const auto& c : n.Components()) out.emplace_back(c.get());
    for (const auto& child : n.Children())
      if (child->ActiveSelf()) self(self, *child);
  };
  visit(visit, node);
  return out;
}

// Runs a step for a collected set of components: by ExecutionOrder, stable otherwise.
void SortByOrder(std::vector<Handle<Component>>& list) {
  // Nearly every list is in order already (most components keep the default order): then the
  // sort would leave it as it is, and its buffer is not made. With every element alive the
  // order is a strict weak one, so pairs in order mean a list in order.
  bool inOrder = true;
  for (size_t i = 1; i < list.size() && inOrder; ++i) {
    const Component* x = list[i - 1].Get();
    const Component* y = list[i].Get();
    inOrder = x && y && !RunsBefore(y, x);
  }
  if (inOrder) return;
  std::stable_sort(list.begin(), list.end(), [](const Handle<Component>& a, const Handle<Component>& b) {
    const Component* x = a.Get();
    const Component* y = b.Get();
    if (!x || !y) return false;
    return RunsBefore(x, y);
  });
}

}  // namespace

Scene::Scene() : root_(new SceneNode(*this, "<root>")), prototypes_(new SceneNode(*this, "<prototypes>")) {
  prototypes_->activeSelf_ = false;
  prototypes_->activeInHierarchy_ = false;
}

Scene::~Scene() {
  // Tear down like a destroy of everything, while the services still exist, then drop the
  // services: components may talk to services in their disable and destroy steps.
  while (!root_->children_.empty()) DestroyNow(*root_->children_.back());
  while (!prototypes_->children_.empty()) DestroyNow(*prototypes_->children_.back());
  walking_ = 0;
  ReleaseGraveyard(true);
  // A service's teardown may still look others up: they are found in the list, as it shrinks.
  tearingDown_ = true;
  serviceSlots_.clear();
  for (auto& list : stageServices_) list.clear();
  services_.clear();
}

size_t Scene::NextServiceSlot() {
  static std::atomic<size_t> next{0};
  return next++;
}

SceneNode& Scene::CreateNode(std::string name, SceneNode* parent) {
  SceneNode* p = parent ? parent : root_.get();
  auto owned = std::unique_ptr<SceneNode>(new SceneNode(*this, std::move(name)));
  SceneNode& ref = *owned;
  ref.activeInHierarchy_ = p->activeInHierarchy_;
  p->AppendChild(std::move(owned));
  return ref;
}

void Scene::SetScreenSize(Vec2 size) {
  if (size == screenSize_) return;
  screenSize_ = size;
  ++screenVersion_;
  ScreenSizeChanged.Raise(size);
}

void Scene::ThrowMissingService(const std::type_info& type) {
  throw MissingServiceError("Scene: no " + DemangledName(type) + " was added to this scene");
}

void Scene::ThrowDuplicateService(const std::type_info& type) {
  throw std::logic_error("Scene: the scene already has a " + DemangledName(type));
}

// --- lifecycle ---------------------------------------------------------------------------

void Scene::OnComponentAttached(Component& c) {
  c.sequence_ = ++sequence_;
  if (!Live()) return;
  if (c.node_->ActiveInHierarchy()) CreateAndEnable(c);
}

void Scene::CreateAndEnable(Component& c) {
  if (c.destroyed_) return;
  if (!c.created_) {
    c.created_ = true;
    c.order_ = c.ExecutionOrder();
    RegisterLive(c);
    c.OnCreate();
  }
  // The creation step may have deactivated the node (a panel hiding itself).
  if (c.enabled_ && c.node_->ActiveInHierarchy()) Enable(c);
}

void Scene::Enable(Component& c) {
  if (c.enableCalled_ || c.destroyed_ || c.IsPendingDestroy()) return;
  c.enableCalled_ = true;
  List(updaters_, c);
  List(fixedUpdaters_, c);
  if (!c.started_ && !c.startQueued_) {
    c.startQueued_ = true;
    pendingStart_.emplace_back(&c);
  }
  c.OnEnable();
}

void Scene::Disable(Component& c) {
  if (!c.enableCalled_) return;
  c.enableCalled_ = false;
  c.OnDisable();
  for (auto& [type, service] : services_) service->OnComponentDisabled(c);
}

void Scene::RunCreationSteps() {
  if (running_) return;
  running_ = true;
  auto all = CollectComponents(*root_);
  SortByOrder(all);
  for (auto& h : all) {
    Component* c = h.Get();
    if (c && !c->created_ && c->node_->ActiveInHierarchy()) CreateAndEnable(*c);
  }
}

void Scene::ActivateSubtree(SceneNode& node) {
  if (!Live() || !node.ActiveInHierarchy()) return;
  auto list = CollectFollowing(node);
  SortByOrder(list);
  for (auto& h : list) {
    Component* c = h.Get();
    if (c && c->node_->ActiveInHierarchy()) CreateAndEnable(*c);
  }
}

void Scene::ActivityChanged(SceneNode& node, bool wasActive) {
  const bool now = node.ActiveInHierarchy();
  if (!Live() || now == wasActive) return;
  if (now)
    for (const auto& [type, service] : services_) service->OnNodeActivated(node);
  auto list = CollectFollowing(node);
  if (now) {
    SortByOrder(list);
    for (auto& h : list) {
      Component* c = h.Get();
      if (c && c->node_->ActiveInHierarchy()) CreateAndEnable(*c);
    }
  } else {
    for (auto& h : list) {
      Component* c = h.Get();
      if (c && c->enableCalled_ && !c->node_->ActiveInHierarchy()) Disable(*c);
    }
  }
}

void Scene::RunPendingStarts() {
  // Starts may instantiate objects whose starts then run in the same pass.
  for (int guard = 0; guard < 64 && !pendingStart_.empty(); ++guard) {
    auto batch = std::move(pendingStart_);
    pendingStart_.clear();
    SortByOrder(batch);
    for (auto& h : batch) {
      Component* c = h.Get();
      if (!c) continue;
      c->startQueued_ = false;
      if (c->started_ || !c->enableCalled_ || c->IsPendingDestroy()) continue;
      c->started_ = true;
      c->OnStart();
    }
  }
}

void Scene::RegisterLive(Component& c) {
  c.rank_ = ++created_;
  // No compaction first: destroyed entries still point at graveyard memory, which is only
  // released after a compaction, so comparing against them is safe. Nothing walks live_
  // while components are made, so it takes them at once.
  auto pos = std::upper_bound(live_.begin(), live_.end(), &c,
                              [](const Component* a, const Component* b) { return a->order_ < b->order_; });
  live_.insert(pos, &c);
}

void Scene::List(StepList& list, Component& c) {
  if (c.*list.noStep || c.*list.listed) return;
  // Every component of a type has the same steps: one that showed it has none says so for all.
  if (list.Knows(typeid(c))) {
    c.*list.noStep = true;
    return;
  }
  c.*list.listed = true;
  list.waiting.push_back(&c);
}

void Scene::MergeWaiting(StepList& list) {
  if (list.waiting.empty()) return;
  // By ExecutionOrder, then by creation step.
  auto before = [](const Component* a, const Component* b) {
    return a->order_ != b->order_ ? a->order_ < b->order_ : a->rank_ < b->rank_;
  };
  // Whatever was disabled, destroyed or learned to have no step since it was enabled stays out.
  std::vector<Component*> joining;
  joining.swap(list.waiting);
  std::erase_if(joining, [&list](Component* c) {
    if (c->destroyed_) return true;
    if (c->enableCalled_ && !(c->*list.noStep) && !list.Knows(typeid(*c))) return false;
    c->*list.listed = false;
    return true;
  });
  std::sort(joining.begin(), joining.end(), before);
  auto& entries = list.entries;
  const auto middle = static_cast<std::ptrdiff_t>(entries.size());
  entries.insert(entries.end(), joining.begin(), joining.end());
  // Usually the newest components, which belong at the end: then there is nothing to merge.
  if (middle > 0 && !joining.empty() && before(joining.front(), entries[static_cast<size_t>(middle) - 1]))
    std::inplace_merge(entries.begin(), entries.begin() + middle, entries.end(), before);
}

void Scene::UnregisterLive(Component& c) {
  // The caller marked it destroyed; the step walks drop it as they pass, the other lists at
  // the compaction before the graveyard is released.
  (void)c;
  needsCompact_ = true;
}

void Scene::CompactLive() {
  if (!needsCompact_ || walking_ > 0) return;
  std::erase_if(live_, [](const Component* c) { return c->destroyed_; });
  for (StepList* list : {&updaters_, &fixedUpdaters_}) {
    auto leaves = [list](Component* c) {
      if (c->destroyed_) return true;
      if (c->enableCalled_ && !(c->*list->noStep)) return false;
      c->*list->listed = false;
      return true;
    };
    std::erase_if(list->entries, leaves);
    std::erase_if(list->waiting, leaves);
  }
  needsCompact_ = false;
}

void Scene::ReleaseGraveyard(bool now) {
  if (graveyardNodes_.empty() && graveyardComponents_.empty()) return;
  // Releasing needs a pass over every live component first (no list may point at the
  // memory); bullets and pop-ups die every few frames, so the dead wait in small batches
  // and one pass serves a batch. Nothing can reach them meanwhile: they are out of the tree
  // and their handles answer destroyed.
  if (!now && graveyardNodes_.size() + graveyardComponents_.size() < kGraveyardBatch) return;
  needsCompact_ = true;
  CompactLive();
  if (needsCompact_) return;  // still walking a list: release later
  auto components = std::move(graveyardComponents_);
  auto nodes = std::move(graveyardNodes_);
  graveyardComponents_.clear();
  graveyardNodes_.clear();
  components.clear();
  nodes.clear();
}

template <class Step>
void Scene::WalkSteps(StepList& list, Step step) {
  MergeWaiting(list);
  // Compacts as it walks (the entries are in cache anyway): destroyed and disabled components
  // and types that turned out to have no such step are dropped, the others keep their order.
  // Nothing else changes the entries meanwhile: components enabled during the walk wait in
  // `waiting`, destruction waits for the end of the frame.
  ++walking_;
  const bool purge = list.purge;
  list.purge = false;
  std::vector<Component*>& entries = list.entries;
  size_t kept = 0;
  for (size_t i = 0; i < entries.size(); ++i) {
    Component* c = entries[i];
    bool keep = !c->destroyed_;
    if (keep && !c->enableCalled_) {
      // Disabled: it comes back when it is enabled again.
      keep = false;
      c->*list.listed = false;
    } else if (keep && c->started_) {
      keep = step(*c);
      if (!keep && list.Learn(typeid(*c))) list.purge = true;
    } else if (keep && purge && list.Knows(typeid(*c))) {
      // Its type's step would only say it has none: it need not wait to be called.
      keep = false;
      c->*list.noStep = true;
    }
    if (keep) entries[kept++] = c;
  }
  entries.resize(kept);
  --walking_;
}

void Scene::RunStage(FrameStage stage, float dt) {
  // Index loop: a service may create another service while it runs.
  const auto& list = stageServices_[static_cast<unsigned>(stage)];
  for (size_t i = 0; i < list.size(); ++i) list[i]->OnStage(stage, dt);
}

void Scene::Frame(float unscaledDeltaTime) {
  if (!running_) RunCreationSteps();
  inFrame_ = true;
  const float unscaled = unscaledDeltaTime < 0.f ? 0.f : unscaledDeltaTime;
  time_.unscaledDeltaTime_ = unscaled;
  time_.deltaTime_ = unscaled * time_.timeScale_;
  time_.timeSinceStart_ += time_.deltaTime_;
  time_.unscaledTimeSinceStart_ += unscaled;
  const float dt = time_.deltaTime_;

  RunStage(FrameStage::Input, dt);
  RunPendingStarts();

  WalkSteps(updaters_, [dt](Component& c) {
    if (!c.noUpdate_) c.OnUpdate(dt);
    return !c.noUpdate_;
  });

  RunStage(FrameStage::Routines, dt);
  RunStage(FrameStage::Tweens, dt);

  // At most a handful of fixed steps per frame, so that one long frame cannot spiral.
  time_.fixedAccumulator_ += dt;
  constexpr int kMaxFixedSteps = 8;
  int steps = 0;
  while (time_.fixedAccumulator_ + 1e-9 >= GameTime::kFixedDeltaTime && steps < kMaxFixedSteps) {
    time_.fixedAccumulator_ -= GameTime::kFixedDeltaTime;
    ++steps;
    WalkSteps(fixedUpdaters_, [](Component& c) {
      if (!c.noFixedUpdate_) c.OnFixedUpdate(GameTime::kFixedDeltaTime);
      return !c.noFixedUpdate_;
    });
    RunStage(FrameStage::FixedStep, GameTime::kFixedDeltaTime);
  }
  if (steps == kMaxFixedSteps && time_.fixedAccumulator_ > GameTime::kFixedDeltaTime) time_.fixedAccumulator_ = 0.0;

  FlushDestroyed();
  RunStage(FrameStage::EndOfFrame, dt);
  ++time_.frameCount_;
  inFrame_ = false;
}

void Scene::Quit() {
  if (quit_) return;
  quit_ = true;
  std::vector<Handle<Component>> list;
  for (Component* c : live_)
    if (!c->destroyed_) list.emplace_back(c);
  for (auto& h : list) {
    Component* c = h.Get();
    if (c && c->enableCalled_) c->OnApplicationQuit();
  }
  for (size_t i = 0; i < services_.size(); ++i) services_[i].second->OnApplicationQuit();
}

// --- destruction -------------------------------------------------------------------------

void Scene::Destroy(SceneNode& node) {
  if (node.IsPendingDestroy() || &node == root_.get()) return;
  node.MarkPendingDestroy();
  if (node.parent_) ++node.parent_->childrenVersion_;
  if (!running_ && !inFrame_) {
    DestroyNow(node);
    ReleaseGraveyard(true);
    return;
  }
  destroyNodes_.emplace_back(&node);
}

void Scene::Destroy(Component& component) {
  if (component.IsPendingDestroy()) return;
  component.MarkPendingDestroy();
  if (!running_ && !inFrame_) {
    DestroyNow(component);
    ReleaseGraveyard(true);
    return;
  }
  destroyComponents_.emplace_back(&component);
}

void Scene::FlushDestroyed() {
  // A destroy step may destroy more; keep going until nothing is left.
  for (int guard = 0; guard < 64 && (!destroyNodes_.empty() || !destroyComponents_.empty()); ++guard) {
    auto components = std::move(destroyComponents_);
    destroyComponents_.clear();
    for (auto& h : components)
      if (Component* c = h.Get()) DestroyNow(*c);
    auto nodes = std::move(destroyNodes_);
    destroyNodes_.clear();
    for (auto& h : nodes)
      if (SceneNode* n = h.Get()) DestroyNow(*n);
  }
  ReleaseGraveyard(false);
}

void Scene::DestroyNow(SceneNode& node) {
  auto list = CollectComponents(node);
  for (auto& h : list)
    if (Component* c = h.Get(); c && c->enableCalled_) Disable(*c);
  for (auto& h : list) {
    Component* c = h.Get();
    if (c && c->created_ && !c->destroyed_) {
      c->destroyed_ = true;
      c->OnDestroy();
    }
  }
  node.Walk([&](SceneNode& n) {
    for (auto& [type, service] : services_) service->OnNodeDestroyed(n);
  });
  for (auto& h : list)
    if (Component* c = h.Get()) {
      c->destroyed_ = true;
      UnregisterLive(*c);
    }
  // From here on the subtree is gone for everyone: handles answer destroyed at once, though
  // the memory waits in the graveyard until the step lists have let go of it.
  node.Walk([](SceneNode& n) {
    n.life_->destroyed = true;
    for (const auto& c : n.components_) c->life_->destroyed = true;
  });
  // The destroy steps may have moved the node; remove it from wherever it is now.
  if (SceneNode* parent = node.parent_) graveyardNodes_.push_back(parent->DetachChild(node));
}

void Scene::DestroyNow(Component& component) {
  if (component.enableCalled_) Disable(component);
  if (component.created_ && !component.destroyed_) {
    component.destroyed_ = true;
    component.OnDestroy();
  }
  component.destroyed_ = true;
  UnregisterLive(component);
  component.life_->destroyed = true;
  auto& list = component.node_->components_;
  auto it = std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == &component; });
  if (it != list.end()) {
    graveyardComponents_.push_back(std::move(*it));
    list.erase(it);
  }
}

}  // namespace engine
