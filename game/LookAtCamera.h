// Turns its node toward the main camera keeping only the pitch, so that a world-space
// element (an enemy's hit-point bar) faces the player without leaning.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class SceneCamera;
}

class LookAtCamera : public engine::Component {
 public:
  void OnCreate() override;
  void OnUpdate(float deltaTime) override;

 private:
  engine::Handle<engine::SceneCamera> cam;
};
