// The main camera: one perspective camera frames the road view and the workshop below it
// (numbers in scenes/Layout.h).
#include "engine/core/Scene.h"
#include "engine/view/SceneCamera.h"
#include "scenes/GameSceneContext.h"
#include "scenes/Layout.h"

namespace scenes {

void BuildCamera(GameSceneContext& ctx) {
  engine::SceneNode& node = ctx.scene.CreateNode("Main Camera", ctx.world);
  node.SetPosition(layout::kCameraPosition);
  node.SetEulerAngles(layout::kCameraEuler);
  auto& camera = node.AddComponent<engine::SceneCamera>();
  camera.fieldOfView = layout::kCameraFieldOfView;
  camera.nearClip = layout::kCameraNearClip;
  camera.farClip = layout::kCameraFarClip;
  camera.background = engine::Color::Rgb(0x9fd4f5);
}

}  // namespace scenes
