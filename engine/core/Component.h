// Behaviour attached to a SceneNode. The scene calls the lifecycle steps below; each is a
// no-op by default.
//
// Lifecycle, as the Scene enforces it:
//   Inject      once, before OnCreate, when the scene or a template instance is injected
//   OnCreate    once, the first time the node is active in the hierarchy (creation step)
//   OnEnable    after OnCreate, and whenever the component becomes active and enabled again
//   OnStart     once, before the first OnUpdate, at the start of a frame, only while active
//   OnUpdate    every frame while active and enabled (scaled frame duration)
//   OnFixedUpdate every fixed step (0.02 s of game time) while active and enabled
//   OnDisable   whenever it stops being active and enabled (also just before destruction)
//   OnApplicationQuit  once, when the application quits, while active and enabled
//   OnDestroy   once, at the end of the frame in which it (or its node) was destroyed,
//               if OnCreate ran
// Within one step, components run by ExecutionOrder() (lower first), then in the order they
// were created. Destruction requested during a frame takes effect at its end.
#pragma once

#include "engine/core/Object.h"

#include <cstdint>

namespace engine {

class SceneNode;
class Scene;
class InjectionContainer;
struct PointerEvent;

class Component : public Object {
 public:
  Component() = default;
  ~Component() override = default;

  SceneNode& Node() const { return *node_; }
  Scene& GetScene() const;

  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  // Enabled, and its node active in the hierarchy.
  bool IsActiveAndEnabled() const;
  bool IsCreated() const { return created_; }
  bool IsStarted() const { return started_; }

  // Lifecycle steps.
  virtual void Inject(InjectionContainer& container) { (void)container; }
  virtual void OnCreate() {}
  virtual void OnEnable() {}
  virtual void OnStart() {}
  // The base versions only tell the scene that this type has no such step, so that the frame
  // loop stops calling it; an override must not call them.
  virtual void OnUpdate(float deltaTime) {
    (void)deltaTime;
    noUpdate_ = true;
  }
  virtual void OnFixedUpdate(float fixedDeltaTime) {
    (void)fixedDeltaTime;
    noFixedUpdate_ = true;
  }
  virtual void OnDisable() {}
  virtual void OnApplicationQuit() {}
  virtual void OnDestroy() {}
  // A physics contact with `other` began (delivered to every component of the node).
  virtual void OnCollisionBegin(SceneNode& other) { (void)other; }

  // Lower runs earlier in every step. Types that must run before others say so here.
  virtual int ExecutionOrder() const { return 0; }

  // Convenience: the scaled frame duration and game time of this component's scene.
  float DeltaTime() const;

 private:
  friend class Scene;
  friend class SceneNode;
  SceneNode* node_ = nullptr;
  uint64_t sequence_ = 0;  // creation order, for stable ordering within an ExecutionOrder
  int order_ = 0;          // ExecutionOrder(), cached when the component is created
  bool enabled_ = true;
  bool created_ = false;
  bool enableCalled_ = false;  // OnEnable ran and OnDisable did not yet
  bool started_ = false;
  bool startQueued_ = false;
  bool destroyed_ = false;     // OnDestroy ran
  bool noUpdate_ = false;      // the type has no per-frame step
  bool noFixedUpdate_ = false; // the type has no fixed step
  bool listedUpdate_ = false;  // in the scene's per-frame step list (or waiting to join it)
  bool listedFixed_ = false;   // in the scene's fixed step list (or waiting to join it)
  uint64_t rank_ = 0;          // creation step order, the tie-break within an ExecutionOrder
};

}  // namespace engine
