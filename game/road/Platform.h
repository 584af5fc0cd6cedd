// One segment of the endless road: its looks are the children of a holder node, and it shows
// one of them, chosen anew each time the road recycles it.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <vector>

namespace engine {
class SceneNode;
}

namespace Plugins::Code::Levels {

class Platform : public engine::Component {
 public:
  engine::Handle<engine::SceneNode> viewsHolder;  // authored

  // Shows one uniformly chosen look and hides the others; the same look can come again.
  void ChangeView();

  void OnCreate() override;

 private:
  std::vector<engine::Handle<engine::SceneNode>> views;
};

}  // namespace Plugins::Code::Levels
