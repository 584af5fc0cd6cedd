// Keeps a world-space element (an enemy's hit-point bar) inside the road view on screen: the
// area the tap catcher covers, less a margin. Where the element's place would put it over
// the edge of the screen, the top bar or the workshop, it is moved in by just as much, along
// the screen, until its place is far enough inside again; the element it belongs to (the
// enemy) does not move. Sits on the element's own node, after the node's camera facing.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {
class InjectionContainer;
}
namespace Plugins::Code::User {
class InputCatcher;
}

namespace Plugins::Code::UI {

class StayInRoadView : public engine::Component {
 public:
  // Authored: the element's size in its own units (those of its world canvas) around its
  // node, and the margin kept to the area's edges, in reference pixels of the screen UI.
  engine::Vec2 size{100.f, 20.f};
  float margin = 12.f;

  void Inject(engine::InjectionContainer& c) override;
  void OnCreate() override;
  void OnUpdate(float deltaTime) override;
  int ExecutionOrder() const override { return 60; }

 private:
  User::InputCatcher* inputCatcher = nullptr;
  engine::Vec3 _restLocal{0.f};
};

}  // namespace Plugins::Code::UI
