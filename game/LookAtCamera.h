// Turns its node toward the main camera keeping only the pitch, so that a world-space
// element (an enemy's hit-point bar) faces the player without leaning.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

#include <cstdint>

namespace engine {
class SceneCamera;
class SceneNode;
}  // namespace engine

class LookAtCamera : public engine::Component {
 public:
  void OnCreate() override;
  void OnUpdate(float deltaTime) override;

 private:
  engine::Handle<engine::SceneCamera> cam;

  // What the last facing was worked out from: it depends on nothing else, so while none of
  // it changed the node already faces the camera (labels on resting details, most frames).
  bool _faced = false;
  engine::Handle<engine::SceneNode> _parent;
  uint64_t _parentVersion = 0;
  uint64_t _cameraVersion = 0;
  engine::Vec3 _localPosition{0.f};
  engine::Quat _localRotation = engine::QuatIdentity();
};
