// The cameras: one perspective camera frames the road view and, on a portrait screen, the
// workshop below it; on a landscape screen the workshop camera shows the workshop beside the
// road instead. Where each stands and which part of the screen it draws is in the screen
// layout (assets/layout); the world numbers they frame are in scenes/Layout.h.
#include "engine/core/Scene.h"
#include "engine/view/SceneCamera.h"
#include "scenes/GameSceneContext.h"
#include "scenes/Layout.h"

namespace scenes {

void BuildCamera(GameSceneContext& ctx) {
  engine::SceneNode& node = ctx.scene.CreateNode("Main Camera", ctx.world);
  auto& camera = node.AddComponent<engine::SceneCamera>();
  camera.nearClip = layout::kCameraNearClip;
  camera.farClip = layout::kCameraFarClip;
  camera.background = engine::Color::Rgb(0x9fd4f5);

  // An inset: it shows only the workshop (the table, the board, the details, the box).
  engine::SceneNode& workshop = ctx.scene.CreateNode("Workshop Camera", ctx.world);
  auto& inset = workshop.AddComponent<engine::SceneCamera>();
  inset.nearClip = layout::kCameraNearClip;
  inset.farClip = 40.f;
  inset.background = engine::Color::Rgb(0xcb9158);  // the table top as lit: its far edge does not show
  inset.subject = layout::kWorkshopBounds;
  workshop.SetActive(false);
}

}  // namespace scenes
