// The endless road: the belt of segments, its end point and the holder of the enemies. Each
// segment is built from assets/content/Road.json: the surface every look shares (asphalt,
// lane marks, kerbs) and the looks under "Views": one look holds a stretch of segments, then
// the road passes through a segment of two halves to another the player's progress has reached.
#include "engine/core/Scene.h"
#include "engine/physics/Collider.h"
#include "game/base/PhysicsLayers.h"
#include "game/road/Platform.h"
#include "game/road/Road.h"
#include "scenes/GameConfigs.h"
#include "scenes/GameSceneContext.h"
#include "scenes/Layout.h"
#include "scenes/content/ModelBuilder.h"

#include <algorithm>

namespace scenes {
namespace {

using engine::SceneNode;
using engine::Vec3;

// The kerbs' width: the ground that fallen parts land on reaches over them.
constexpr float kKerbWidth = 0.3f;

// Moving a segment touches every node below it each frame, so the shared surface is built
// once per segment and the looks add only what differs.
void BuildSegment(SceneNode& root, const content::RoadData& data, float length) {
  auto& platform = root.AddComponent<Plugins::Code::Levels::Platform>();
  // The looks are authored for segments of data.length; stretched to the configured length
  // the belt stays seamless whatever the asset sets.
  if (length != data.length) root.SetLocalScale({1.f, 1.f, length / data.length});
  const engine::Color white = engine::Color::Rgb(0xffffff);
  content::BuildParts(root, data.surface, white);
  SceneNode& views = root.CreateChild("Views");
  bool ranged = false;
  for (const content::RoadLookData& look : data.looks) {
    content::BuildParts(views.CreateChild(look.name), look.parts, white);
    ranged = ranged || look.fromKills != 0 || look.untilKills;
  }
  platform.viewsHolder = &views;
  if (ranged)
    for (const content::RoadLookData& look : data.looks) platform.viewRanges.push_back({look.fromKills, look.untilKills});
}

}  // namespace

void BuildRoad(GameSceneContext& ctx) {
  SceneNode& node = ctx.scene.CreateNode("Road", ctx.world);
  auto& road = node.AddComponent<Plugins::Code::Levels::Road>();
  const float length = ctx.configs.road.PlatformSize();
  const content::RoadData& data = ctx.configs.content.road;
  road.platformPrefab =
      engine::ObjectTemplate("RoadSegment", [&data, length](SceneNode& root) { BuildSegment(root, data, length); });
  road.endPoint = &node.CreateChild("EndPoint");
  road.stretchMin = data.stretch.minSegments;
  road.stretchMax = std::max(data.stretch.minSegments, data.stretch.maxSegments);
  // Enemies move in world space; their holder stays at the origin rather than under the road.
  road.enemyHolder = &ctx.scene.CreateNode("Enemies", ctx.world);
  ctx.installer.road = road;

  // The surface fallen enemy parts land on: one still box under the whole belt rather than
  // one per segment, so physics never has to follow the sliding segments.
  SceneNode& ground = ctx.scene.CreateNode("RoadGround", ctx.world);
  ground.SetLayer(Plugins::Code::PhysicsLayers::Road);
  const float belt = length * static_cast<float>(ctx.configs.road.PlatformCount());
  auto& collider = ground.AddComponent<engine::BoxCollider>(Vec3(layout::kRoadWidth + 2.f * kKerbWidth + 4.f, 0.2f, belt));
  collider.center = {0.f, -0.1f, 0.f};
}

}  // namespace scenes
