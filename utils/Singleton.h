// Base of components of which one instance at a time is registered per type T (T derives
// from Singleton<T>). The first to be created registers itself and runs Initialize(); any
// later one destroys its own node at creation. Destroying the registered one runs
// Shutdown() and clears the registration. Subclasses override Initialize and Shutdown.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneNode.h"

namespace Plugins::VantoUtils {

template <class T>
class Singleton : public engine::Component {
 public:
  // Keep the object alive across scene changes. The engine runs a single scene, so there is
  // nothing to survive: the flag is only recorded (SurvivesSceneChanges).
  bool dontDestroy = false;

  // The registered instance, or null (none registered, or it was destroyed).
  static T* Instance() { return _instance.Get(); }
  // Registers `mock` as the instance without any check (null clears), for tests and tools.
  static void Mock(T* mock) { _instance = engine::Handle<T>(mock); }

  bool SurvivesSceneChanges() const { return _survivesSceneChanges; }

  void OnCreate() final {
    // A registration whose object is gone counts as none, so that a registered instance
    // destroyed before its creation step (which then never clears it) blocks nobody.
    if (_instance.Get()) {
      GetScene().Destroy(Node());
      return;
    }
    _instance = engine::Handle<T>(static_cast<T*>(this));
    if (dontDestroy) _survivesSceneChanges = true;
    Initialize();
  }

  void OnDestroy() final {
    if (_instance.Get() != static_cast<T*>(this)) return;  // a duplicate leaves it alone
    // Cleared even when Shutdown throws; the exception goes on to the caller.
    struct Clear {
      ~Clear() { _instance.Reset(); }
    } clear;
    Shutdown();
  }

 protected:
  virtual void Initialize() {}
  virtual void Shutdown() {}

 private:
  inline static engine::Handle<T> _instance;
  bool _survivesSceneChanges = false;
};

}  // namespace Plugins::VantoUtils
