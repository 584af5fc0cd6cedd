#include "game/LookAtCamera.h"

#include "engine/core/Scene.h"
#include "engine/view/SceneCamera.h"

void LookAtCamera::OnCreate() { cam = engine::SceneCamera::Main(GetScene()); }

void LookAtCamera::OnUpdate(float) {
  engine::SceneCamera* camera = cam.Get();
  if (!camera) return;  // no camera in this scene (a headless test): nothing to face
  engine::SceneNode& node = Node();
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
  node.LookAt(2.f * node.Position() - camera->Node().Position(), engine::kVecUp);
  // The look is worked out in the world; only the local pitch is kept, so a rotated parent
  // still turns the element with it.
  const engine::Vec3 euler = node.LocalEulerAngles();
  node.SetLocalEulerAngles({euler.x, 0.f, 0.f});
  _faced = true;
  _parent = parent;
  _parentVersion = parentVersion;
  _cameraVersion = cameraVersion;
  _localPosition = node.LocalPosition();
  _localRotation = node.LocalRotation();
}
