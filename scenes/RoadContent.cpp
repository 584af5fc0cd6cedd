// The endless road: the belt of segments, its end point and the holder of the enemies.
// Each segment carries warm asphalt, lane marks and kerbs, and four looks under "Views" (the
// road picks one at every recycling): countryside trees, a race track with barriers, a town
// with lamps and houses, and a desert with cacti, each on its own ground.
#include "engine/core/Scene.h"
#include "engine/physics/Collider.h"
#include "game/PhysicsLayers.h"
#include "game/road/Platform.h"
#include "game/road/Road.h"
#include "scenes/GameConfigs.h"
#include "scenes/GameSceneContext.h"
#include "scenes/Layout.h"
#include "scenes/Shapes.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace scenes {
namespace {

using engine::MeshShape;
using engine::SceneNode;
using engine::Vec3;
using shapes::Look;
using shapes::Mesh;

constexpr float kHalfRoad = layout::kRoadWidth * 0.5f;
constexpr float kKerbWidth = 0.3f;
constexpr float kGroundWidth = 40.f;

// The surface every look shares: asphalt, lane dashes and the kerbs' base colour. Moving a
// segment touches every node below it each frame, so the shared parts are built once per
// segment and the looks add only what differs.
void BuildSurface(SceneNode& root, float length) {
  const float mid = length * 0.5f;
  Mesh(root, "Asphalt", MeshShape::Box, {0x5b5350}, {0.f, -0.05f, mid}, {layout::kRoadWidth, 0.1f, length});
  // Dashes every 4 units down the middle: the eye reads the speed from them.
  const int dashes = std::max(1, static_cast<int>(length / 4.f));
  const float pitch = length / static_cast<float>(dashes);
  for (int i = 0; i < dashes; ++i)
    Mesh(root, "LaneMark" + std::to_string(i), MeshShape::Box, {0xf4ecd6, true},
         {0.f, 0.005f, pitch * (static_cast<float>(i) + 0.5f)}, {0.12f, 0.01f, pitch * 0.45f});
  // White kerbs with red blocks.
  const int blocks = std::max(1, static_cast<int>(length / 4.f));
  const float block = length / static_cast<float>(blocks);
  for (int side = -1; side <= 1; side += 2) {
    const float x = static_cast<float>(side) * (kHalfRoad + kKerbWidth * 0.5f);
    Mesh(root, side < 0 ? "KerbL" : "KerbR", MeshShape::Box, {0xf2f2f2}, {x, 0.04f, mid}, {kKerbWidth, 0.12f, length});
    for (int i = 0; i < blocks; ++i)
      Mesh(root, std::string(side < 0 ? "KerbStripeL" : "KerbStripeR") + std::to_string(i), MeshShape::Box, {0xd94a3a},
           {x, 0.05f, block * (static_cast<float>(i) + 0.25f)}, {kKerbWidth + 0.01f, 0.12f, block * 0.5f});
  }
}

// A look's ground on both sides of the road.
void BuildVerge(SceneNode& look, float length, uint32_t ground) {
  const float mid = length * 0.5f;
  const float groundCenter = kHalfRoad + kKerbWidth + kGroundWidth * 0.5f;
  Mesh(look, "GroundLeft", MeshShape::Box, {ground}, {-groundCenter, -0.08f, mid}, {kGroundWidth, 0.1f, length});
  Mesh(look, "GroundRight", MeshShape::Box, {ground}, {groundCenter, -0.08f, mid}, {kGroundWidth, 0.1f, length});
}

void Tree(SceneNode& look, const std::string& name, Vec3 at, float height, uint32_t leaves) {
  Mesh(look, name + "Trunk", MeshShape::Cylinder, {0x7a5132}, at + Vec3(0.f, height * 0.2f, 0.f),
       {0.22f, height * 0.4f, 0.22f});
  Mesh(look, name + "Leaves", MeshShape::Cone, {leaves}, at + Vec3(0.f, height * 0.65f, 0.f),
       {height * 0.55f, height * 0.7f, height * 0.55f});
}

void Countryside(SceneNode& views, float length) {
  SceneNode& look = views.CreateChild("Countryside");
  BuildVerge(look, length, 0x7cc46a);
  const uint32_t greens[] = {0x3e9e4f, 0x5bb85d, 0x2f8a46};
  const int count = std::max(2, static_cast<int>(length / 5.f));
  for (int i = 0; i < count; ++i) {
    const float z = length * (static_cast<float>(i) + 0.5f) / static_cast<float>(count);
    const float x = kHalfRoad + 1.6f + static_cast<float>(i % 3) * 1.1f;
    Tree(look, "TreeL" + std::to_string(i), {-x, 0.f, z}, 2.2f + 0.4f * static_cast<float>(i % 2), greens[i % 3]);
    Tree(look, "TreeR" + std::to_string(i), {x + 0.5f, 0.f, z + 1.f}, 2.6f - 0.3f * static_cast<float>(i % 2),
         greens[(i + 1) % 3]);
  }
}

void RaceTrack(SceneNode& views, float length) {
  SceneNode& look = views.CreateChild("RaceTrack");
  BuildVerge(look, length, 0x9ccf6e);
  // Yellow and black barrier blocks right behind the kerbs, orange posts between them.
  const int blocks = std::max(2, static_cast<int>(length / 4.f));
  for (int side = -1; side <= 1; side += 2) {
    const float x = static_cast<float>(side) * (kHalfRoad + kKerbWidth + 0.6f);
    for (int i = 0; i < blocks; ++i) {
      const float z = length * (static_cast<float>(i) + 0.5f) / static_cast<float>(blocks);
      Mesh(look, std::string("Barrier") + (side < 0 ? "L" : "R") + std::to_string(i), MeshShape::Box,
           {i % 2 == 0 ? 0xf5c518u : 0x26262bu}, {x, 0.3f, z}, {0.35f, 0.6f, length / static_cast<float>(blocks) * 0.9f});
    }
    for (int i = 0; i < 2; ++i)
      Mesh(look, std::string("Post") + (side < 0 ? "L" : "R") + std::to_string(i), MeshShape::Cylinder, {0xff8a1f},
           {x + static_cast<float>(side) * 0.5f, 0.7f, length * (static_cast<float>(i) + 0.2f) / 2.f}, {0.12f, 1.4f, 0.12f});
  }
  // A start-finish stripe across the asphalt.
  Mesh(look, "Stripe", MeshShape::Box, {0xffffff, true}, {0.f, 0.006f, length * 0.5f}, {layout::kRoadWidth, 0.012f, 0.3f});
}

void Town(SceneNode& views, float length) {
  SceneNode& look = views.CreateChild("Town");
  BuildVerge(look, length, 0xc9c2b2);
  const uint32_t walls[] = {0xf28f6b, 0x6fb7e0, 0xf6d25c, 0x9b7fd6};
  const int lamps = std::max(1, static_cast<int>(length / 8.f));
  for (int i = 0; i < lamps; ++i) {
    const float z = length * (static_cast<float>(i) + 0.5f) / static_cast<float>(lamps);
    for (int side = -1; side <= 1; side += 2) {
      const float x = static_cast<float>(side) * (kHalfRoad + kKerbWidth + 0.5f);
      const std::string s = std::string(side < 0 ? "L" : "R") + std::to_string(i);
      Mesh(look, "LampPole" + s, MeshShape::Cylinder, {0x55565c}, {x, 1.2f, z}, {0.1f, 2.4f, 0.1f});
      Mesh(look, "LampLight" + s, MeshShape::Sphere, {0xfff2a8, true}, {x, 2.45f, z}, {0.3f, 0.3f, 0.3f});
    }
  }
  const int houses = std::max(1, static_cast<int>(length / 6.f));
  for (int i = 0; i < houses; ++i) {
    const float z = length * (static_cast<float>(i) + 0.5f) / static_cast<float>(houses);
    for (int side = -1; side <= 1; side += 2) {
      const float x = static_cast<float>(side) * (kHalfRoad + 3.2f + static_cast<float>(i % 2) * 0.8f);
      const float h = 1.8f + static_cast<float>((i + (side > 0 ? 1 : 0)) % 3) * 0.7f;
      const std::string s = std::string(side < 0 ? "L" : "R") + std::to_string(i);
      Mesh(look, "House" + s, MeshShape::Box, {walls[(i + (side > 0 ? 2 : 0)) % 4]}, {x, h * 0.5f, z}, {2.4f, h, 3.2f});
      Mesh(look, "Roof" + s, MeshShape::Wedge, {0xb5493a}, {x, h + 0.3f, z}, {2.5f, 0.6f, 3.3f}, {0.f, side < 0 ? 90.f : -90.f, 0.f});
    }
  }
}

void Desert(SceneNode& views, float length) {
  SceneNode& look = views.CreateChild("Desert");
  BuildVerge(look, length, 0xe8c88a);
  const int count = std::max(2, static_cast<int>(length / 6.f));
  for (int i = 0; i < count; ++i) {
    const float z = length * (static_cast<float>(i) + 0.3f) / static_cast<float>(count);
    for (int side = -1; side <= 1; side += 2) {
      const float x = static_cast<float>(side) * (kHalfRoad + 2.f + static_cast<float>((i + side + 2) % 3) * 1.3f);
      const std::string s = std::string(side < 0 ? "L" : "R") + std::to_string(i);
      Mesh(look, "Cactus" + s, MeshShape::Cylinder, {0x4f9a5a}, {x, 0.8f, z}, {0.3f, 1.6f, 0.3f});
      Mesh(look, "CactusArm" + s, MeshShape::Cylinder, {0x4f9a5a}, {x + 0.25f, 1.0f, z}, {0.18f, 0.6f, 0.18f});
      Mesh(look, "Rock" + s, MeshShape::Sphere, {0xb98c5e}, {x - static_cast<float>(side) * 1.2f, 0.15f, z + 1.5f},
           {0.7f, 0.35f, 0.55f});
    }
  }
}

void BuildSegment(SceneNode& root, float length) {
  auto& platform = root.AddComponent<Plugins::Code::Levels::Platform>();
  BuildSurface(root, length);
  SceneNode& views = root.CreateChild("Views");
  Countryside(views, length);
  RaceTrack(views, length);
  Town(views, length);
  Desert(views, length);
  platform.viewsHolder = &views;
}

}  // namespace

void BuildRoad(GameSceneContext& ctx) {
  SceneNode& node = ctx.scene.CreateNode("Road", ctx.world);
  auto& road = node.AddComponent<Plugins::Code::Levels::Road>();
  // The looks are authored to the configured segment length, so the belt stays seamless
  // whatever length the asset sets.
  const float length = ctx.configs.road.PlatformSize();
  road.platformPrefab = engine::ObjectTemplate("RoadSegment", [length](SceneNode& root) { BuildSegment(root, length); });
  road.endPoint = &node.CreateChild("EndPoint");
  // Enemies move in world space; their holder stays at the origin rather than under the road.
  road.enemyHolder = &ctx.scene.CreateNode("Enemies", ctx.world);
  ctx.road = &road;

  // The surface fallen enemy parts land on: one still box under the whole belt rather than
  // one per segment, so physics never has to follow the sliding segments.
  SceneNode& ground = ctx.scene.CreateNode("RoadGround", ctx.world);
  ground.SetLayer(Plugins::Code::PhysicsLayers::Road);
  const float belt = length * static_cast<float>(ctx.configs.road.PlatformCount());
  auto& collider = ground.AddComponent<engine::BoxCollider>(Vec3(layout::kRoadWidth + 2.f * kKerbWidth + 4.f, 0.2f, belt));
  collider.center = {0.f, -0.1f, 0.f};
}

}  // namespace scenes
