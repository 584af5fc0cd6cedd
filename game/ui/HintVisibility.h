// Keeps the tutorial's hand and text out of sight while a modal screen is up that the lesson
// does not point into: the bonus choice, or the box panel outside the box lesson's panel
// steps. Only the hints' canvas is switched off; the lessons go on as they are, and come back
// into sight where they were once the screen closes.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class Canvas;
class SceneNode;
}

namespace Plugins::Code::UI {

class BonusView;
class DetailBoxView;
class TutorialManager;

class HintVisibility : public engine::Component {
 public:
  // Authored.
  engine::Handle<engine::Canvas> hints;
  engine::Handle<TutorialManager> tutorial;
  engine::Handle<BonusView> bonusView;
  engine::Handle<DetailBoxView> boxPanel;
  // Other modal screens (the welcome back): no hint while one of them is up.
  std::vector<engine::Handle<engine::SceneNode>> modals;

  // Whether the hints may be seen now.
  bool HintsAllowed() const;

  void OnCreate() override;
  // After the views changed this frame (presses are routed before the per-frame steps), so
  // the frame drawn next already shows the right hints.
  void OnUpdate(float deltaTime) override;
  int ExecutionOrder() const override { return 100; }

 private:
  void Apply();
};

}  // namespace Plugins::Code::UI
