#include "game/LookAtCamera.h"

#include "engine/core/Scene.h"
#include "engine/view/SceneCamera.h"

#include <algorithm>
#include <cmath>

void LookAtCamera::OnCreate() { cam = engine::SceneCamera::Main(GetScene()); }

void LookAtCamera::OnUpdate(float) {
  engine::SceneNode& node = Node();
  // The camera that shows the node: on a split screen the workshop's own camera faces its
  // labels, the main camera everything else.
  engine::SceneCamera* camera = engine::SceneCamera::Showing(GetScene(), node.Position());
  if (!camera) return;  // no camera in this scene (a headless test): nothing to face
  if (cam != camera) {
    cam = camera;
    _faced = false;
  }
  // The result is a function of the node's place (its parent's pose and its own local
  // position) and the camera's place: when none of them moved and nobody else turned the
  // node, it would come out the same, so the trigonometry is skipped.
  engine::SceneNode* parent = node.Parent();
  const uint64_t parentVersion = parent ? parent->TransformVersion() : 0;
  const uint64_t cameraVersion = camera->Node().TransformVersion();
  if (_faced && _parent == parent && parentVersion == _parentVersion && cameraVersion == _cameraVersion &&
      node.LocalPosition() == _localPosition && node.LocalRotation() == _localRotation)
    return;
  // A world canvas is read from its -z side (as a screen is, by a camera looking along +z),
  // so its forward points along the line of sight, away from the camera: the text reads
  // the right way round and the bar fills from the left as seen.
  const engine::Vec3 sight = node.Position() - camera->Node().Position();
  const float length = glm::length(sight);
  if (length >= 1e-6f) {
    // Only the local pitch of that look is kept, so a rotated parent still turns the element
    // with it. The pitch is the climb of the line of sight seen from the parent (turning the
    // whole look into the parent's space and back to angles would give the same).
    const engine::Quat parentRotation = parent ? parent->Rotation() : engine::QuatIdentity();
    const engine::Vec3 local = glm::inverse(parentRotation) * (sight / length);
    float pitch = std::asin(std::clamp(-local.y, -1.f, 1.f)) * engine::kRadToDeg;
    if (pitch < 0.f) pitch += 360.f;  // angles of a node are in [0, 360)
    if (pitch >= 360.f) pitch = 0.f;
    node.SetLocalEulerAngles({pitch, 0.f, 0.f});
  } else {
    // On the camera: no line of sight; the pitch stays, the rest is straightened.
    node.SetLocalEulerAngles({node.LocalEulerAngles().x, 0.f, 0.f});
  }
  _faced = true;
  _parent = parent;
  _parentVersion = parentVersion;
  _cameraVersion = cameraVersion;
  _localPosition = node.LocalPosition();
  _localRotation = node.LocalRotation();
}
