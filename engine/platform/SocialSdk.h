// The social-platform SDK as the game sees it: an initialised query, initialisation with a
// completion callback and a hide callback, and the app-activation call. This class is also
// the desktop implementation: it initialises at once and reports success; a phone's SDK
// overrides the three virtual calls. Tests can make it fail or hide the game.
#pragma once

#include "engine/core/SceneService.h"

#include <functional>

namespace engine {

class Scene;

class SocialSdk : public SceneService {
 public:
  using InitCallback = std::function<void()>;
  using HideCallback = std::function<void(bool isGameShown)>;

  explicit SocialSdk(Scene&) {}

  virtual bool IsInitialized() const { return initialized_; }
  virtual void Init(InitCallback onInitComplete, HideCallback onHideGame);
  virtual void ActivateApp() { ++activations_; }

  // Desktop and test controls.
  bool failInit = false;
  int InitCalls() const { return initCalls_; }
  int Activations() const { return activations_; }
  // Simulates the SDK covering (false) or uncovering (true) the game.
  void SimulateHide(bool isGameShown) {
    if (hide_) hide_(isGameShown);
  }
  void MarkInitialized() { initialized_ = true; }

 private:
  bool initialized_ = false;
  int initCalls_ = 0;
  int activations_ = 0;
  HideCallback hide_;
};

}  // namespace engine
