#include "scenes/DetailTemplates.h"

#include "engine/core/Math.h"
#include "engine/core/SceneNode.h"
#include "engine/physics/Collider.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/SpriteAsset.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UIRect.h"
#include "game/LookAtCamera.h"
#include "game/PhysicsLayers.h"
#include "game/merge/Detail.h"
#include "game/ui/DetailUIView.h"
#include "scenes/Layout.h"
#include "scenes/Shapes.h"
#include "scenes/WorkshopLayout.h"

#include <array>
#include <cmath>
#include <string>

namespace scenes {
namespace {

using engine::MeshShape;
using engine::Vec3;
using shapes::Look;
using shapes::Mesh;

// One colour per level, shared by the mesh on the board and the picture in the panel, so a
// level reads the same in both places.
constexpr std::array<uint32_t, workshop::kDetailLevels> kLevelColors = {
    0xe8453c,  // 0 red cube
    0xf5922f,  // 1 orange gear
    0xf6d13a,  // 2 yellow wedge
    0x45c15a,  // 3 green sphere
    0x26c6d0,  // 4 cyan cone
    0x3b7fe8,  // 5 blue bolt
    0xa35be3,  // 6 purple crystal
    0xffc21f,  // 7 gold core
    0xff5fa2,  // 8 pink capsule
    0x9be15d,  // 9 lime spindle
    0xc9d2dc,  // 10 silver tower
    0xff3df2,  // 11 magenta crown
};

// Footprint of a detail: a little under a cell, so neighbours never touch.
constexpr float kSize = layout::kCellSize * 0.7f;
// Everything stands on the cell tiles, which lie a hair above the table.
constexpr float kBase = 0.03f;

void Cube(engine::SceneNode& n, Look look) {
  Mesh(n, "Cube", MeshShape::Box, look, {0.f, kBase + kSize * 0.42f, 0.f}, Vec3(kSize * 0.84f));
  Mesh(n, "Cap", MeshShape::Box, {0xffffff}, {0.f, kBase + kSize * 0.86f, 0.f}, {kSize * 0.5f, 0.02f, kSize * 0.5f});
}

void Gear(engine::SceneNode& n, Look look) {
  const float h = kSize * 0.4f;
  Mesh(n, "Disc", MeshShape::Cylinder, look, {0.f, kBase + h * 0.5f, 0.f}, {kSize * 0.8f, h, kSize * 0.8f});
  for (int i = 0; i < 8; ++i) {
    const float a = glm::radians(45.f * i);
    const Vec3 p(std::sin(a) * kSize * 0.42f, kBase + h * 0.5f, std::cos(a) * kSize * 0.42f);
    Mesh(n, "Tooth" + std::to_string(i), MeshShape::Box, look, p, {kSize * 0.16f, h, kSize * 0.16f}, {0.f, 45.f * i, 0.f});
  }
  Mesh(n, "Hub", MeshShape::Cylinder, {0x5b4636}, {0.f, kBase + h + 0.005f, 0.f}, {kSize * 0.3f, 0.02f, kSize * 0.3f});
}

void Wedge(engine::SceneNode& n, Look look) {
  // The slope faces the camera (the unit wedge is tall at -z).
  Mesh(n, "Wedge", MeshShape::Wedge, look, {0.f, kBase + kSize * 0.4f, 0.f}, {kSize * 0.9f, kSize * 0.8f, kSize * 0.9f},
       {0.f, 180.f, 0.f});
}

void Sphere(engine::SceneNode& n, Look look) {
  Mesh(n, "Ball", MeshShape::Sphere, look, {0.f, kBase + kSize * 0.45f, 0.f}, Vec3(kSize * 0.9f));
  Mesh(n, "Band", MeshShape::Cylinder, {0xffffff}, {0.f, kBase + kSize * 0.45f, 0.f}, {kSize * 0.94f, 0.02f, kSize * 0.94f});
}

void Cone(engine::SceneNode& n, Look look) {
  Mesh(n, "Foot", MeshShape::Cylinder, {0x2d3a48}, {0.f, kBase + 0.012f, 0.f}, {kSize * 0.9f, 0.024f, kSize * 0.9f});
  Mesh(n, "Cone", MeshShape::Cone, look, {0.f, kBase + 0.024f + kSize * 0.5f, 0.f}, {kSize * 0.8f, kSize, kSize * 0.8f});
}

void Bolt(engine::SceneNode& n, Look look) {
  const float shaft = kSize * 0.75f;
  Mesh(n, "Shaft", MeshShape::Cylinder, {0xc9d3dd}, {0.f, kBase + shaft * 0.5f, 0.f}, {kSize * 0.32f, shaft, kSize * 0.32f});
  Mesh(n, "Head", MeshShape::Cylinder, look, {0.f, kBase + shaft + kSize * 0.12f, 0.f}, {kSize * 0.9f, kSize * 0.24f, kSize * 0.9f});
}

void Crystal(engine::SceneNode& n, Look look) {
  Mesh(n, "Crystal", MeshShape::Box, look, {0.f, kBase + kSize * 0.55f, 0.f}, Vec3(kSize * 0.62f), {45.f, 0.f, 45.f});
  Mesh(n, "Glow", MeshShape::Sphere, {0xf3e6ff, true}, {0.f, kBase + kSize * 0.55f, 0.f}, Vec3(kSize * 0.3f));
}

void Core(engine::SceneNode& n, Look look) {
  look.unlit = true;  // the top level glows
  Mesh(n, "Core", MeshShape::Sphere, look, {0.f, kBase + kSize * 0.5f, 0.f}, Vec3(kSize * 0.62f));
  Mesh(n, "Ring", MeshShape::Cylinder, {0xfff4c2, true}, {0.f, kBase + kSize * 0.5f, 0.f}, {kSize, 0.025f, kSize},
       {20.f, 0.f, 0.f});
  for (int i = 0; i < 4; ++i)
    Mesh(n, "Spike" + std::to_string(i), MeshShape::Cone, look,
         {std::sin(glm::radians(90.f * i)) * kSize * 0.34f, kBase + kSize * 0.5f, std::cos(glm::radians(90.f * i)) * kSize * 0.34f},
         {kSize * 0.16f, kSize * 0.3f, kSize * 0.16f}, {90.f, 90.f * i, 0.f});
}

void Capsule(engine::SceneNode& n, Look look) {
  const float r = kSize * 0.34f;
  Mesh(n, "Body", MeshShape::Cylinder, look, {0.f, kBase + r + kSize * 0.2f, 0.f}, {r * 2.f, kSize * 0.4f, r * 2.f});
  Mesh(n, "Bottom", MeshShape::Sphere, look, {0.f, kBase + r, 0.f}, Vec3(r * 2.f));
  Mesh(n, "Top", MeshShape::Sphere, {0xffffff}, {0.f, kBase + r + kSize * 0.4f, 0.f}, Vec3(r * 2.f));
}

void Spindle(engine::SceneNode& n, Look look) {
  const float h = kSize * 0.5f;
  Mesh(n, "Lower", MeshShape::Cone, look, {0.f, kBase + h * 0.5f, 0.f}, {kSize * 0.8f, h, kSize * 0.8f}, {180.f, 0.f, 0.f});
  Mesh(n, "Upper", MeshShape::Cone, look, {0.f, kBase + h * 1.5f, 0.f}, {kSize * 0.8f, h, kSize * 0.8f});
}

void Tower(engine::SceneNode& n, Look look) {
  float y = kBase;
  for (int i = 0; i < 4; ++i) {
    const float d = kSize * (0.9f - 0.17f * i);
    const float h = kSize * 0.22f;
    Mesh(n, "Ring" + std::to_string(i), MeshShape::Cylinder, i % 2 == 0 ? look : Look{0x59636e}, {0.f, y + h * 0.5f, 0.f},
         {d, h, d});
    y += h;
  }
}

void Crown(engine::SceneNode& n, Look look) {
  look.unlit = true;
  Mesh(n, "Band", MeshShape::Cylinder, look, {0.f, kBase + kSize * 0.18f, 0.f}, {kSize * 0.86f, kSize * 0.36f, kSize * 0.86f});
  for (int i = 0; i < 5; ++i) {
    const float a = glm::radians(72.f * i);
    Mesh(n, "Point" + std::to_string(i), MeshShape::Cone, look,
         {std::sin(a) * kSize * 0.32f, kBase + kSize * 0.52f, std::cos(a) * kSize * 0.32f}, {kSize * 0.2f, kSize * 0.34f, kSize * 0.2f});
  }
  Mesh(n, "Jewel", MeshShape::Sphere, {0xffffff, true}, {0.f, kBase + kSize * 0.4f, 0.f}, Vec3(kSize * 0.26f));
}

using Builder = void (*)(engine::SceneNode&, Look);
constexpr std::array<Builder, workshop::kDetailLevels> kLevelBuilders = {Cube,    Gear,     Wedge,   Sphere,  Cone,  Bolt,
                                                                         Crystal, Core,     Capsule, Spindle, Tower, Crown};

constexpr std::array<engine::SpriteKind, workshop::kDetailLevels> kLevelPictures = {
    engine::SpriteKind::RoundedRect, engine::SpriteKind::Gear,    engine::SpriteKind::Triangle,
    engine::SpriteKind::Circle,      engine::SpriteKind::Diamond, engine::SpriteKind::Bolt,
    engine::SpriteKind::Hexagon,     engine::SpriteKind::Star,    engine::SpriteKind::Circle,
    engine::SpriteKind::Diamond,     engine::SpriteKind::Hexagon, engine::SpriteKind::Star,
};

const std::array<engine::SpriteAsset, workshop::kDetailLevels>& Pictures() {
  static const auto pictures = [] {
    std::array<engine::SpriteAsset, workshop::kDetailLevels> out;
    for (int i = 0; i < workshop::kDetailLevels; ++i)
      out[i] = engine::SpriteAsset{"Detail" + std::to_string(i + 1), kLevelPictures[i], engine::Color::Rgb(kLevelColors[i]), 14.f};
    return out;
  }();
  return pictures;
}

// A small world-space canvas on the detail's front that keeps facing the camera.
void LevelLabel(engine::SceneNode& root, Plugins::Code::Merge::Detail& detail) {
  engine::SceneNode& node = root.CreateChild("Label");
  // On the mesh's front, toward the camera: the board is seen at an angle, and a label
  // higher up would reach into the row behind, one lower would hide behind the row in front.
  node.SetLocalPosition({0.f, kBase + kSize * 0.75f, -kSize * 0.45f});
  node.SetLocalScale(Vec3(0.0025f));
  node.AddComponent<engine::Canvas>().mode = engine::Canvas::Mode::World;
  node.AddComponent<engine::UIRect>(engine::Vec2(92.f, 40.f));
  node.AddComponent<LookAtCamera>();
  auto& text = node.AddComponent<engine::TextLabel>("Lv.1");
  text.fontSize = 34.f;
  text.bold = true;
  text.outline = true;
  text.color = engine::Color::Rgb(0xffffff);
  detail.text = &text;
}

}  // namespace

const engine::SpriteAsset* DetailSprite(int level) {
  if (level < 0 || level >= workshop::kDetailLevels) return nullptr;
  return &Pictures()[level];
}

engine::ObjectTemplate MakeDetailTemplate() {
  return engine::ObjectTemplate("Detail", [](engine::SceneNode& root) {
    auto& detail = root.AddComponent<Plugins::Code::Merge::Detail>();
    // The finger picks a detail by this box; it reaches a little above the mesh so a press
    // on the label counts too.
    root.SetLayer(Plugins::Code::PhysicsLayers::Detail);
    auto& collider = root.AddComponent<engine::BoxCollider>(Vec3(layout::kCellSize * 0.9f, kSize * 1.4f, layout::kCellSize * 0.9f));
    collider.center = Vec3(0.f, kSize * 0.7f, 0.f);

    engine::SceneNode& meshes = root.CreateChild("Meshes");
    for (int level = 0; level < workshop::kDetailLevels; ++level) {
      engine::SceneNode& mesh = meshes.CreateChild("Level" + std::to_string(level + 1));
      kLevelBuilders[level](mesh, Look{kLevelColors[level]});
    }
    detail.meshesHolder = &meshes;
    detail.GetMeshes();
    LevelLabel(root, detail);
  });
}

engine::ObjectTemplate MakeDetailEntryTemplate() {
  return engine::ObjectTemplate("DetailEntry", [](engine::SceneNode& root) {
    auto& rect = root.AddComponent<engine::UIRect>(workshop::kEntrySize);
    rect.raycastTarget = true;
    auto& background = root.AddComponent<engine::UIImage>();
    background.color = engine::Color::Rgb(0xe3e8ee);
    static const engine::SpriteAsset kTile{"EntryTile", engine::SpriteKind::RoundedRect, engine::Color::Rgb(0xffffff), 16.f};
    background.SetSprite(&kTile);
    auto& button = root.AddComponent<engine::UIButton>();
    auto& entry = root.AddComponent<Plugins::Code::UI::DetailUIView>();
    entry.button = &button;

    engine::SceneNode& picture = root.CreateChild("Picture");
    picture.SetLocalPosition({0.f, 10.f, 0.f});
    picture.AddComponent<engine::UIRect>(engine::Vec2(56.f, 56.f));
    entry.detailImage = &picture.AddComponent<engine::UIImage>();

    engine::SceneNode& label = root.CreateChild("Level");
    label.SetLocalPosition({0.f, -30.f, 0.f});
    label.AddComponent<engine::UIRect>(engine::Vec2(90.f, 26.f));
    auto& text = label.AddComponent<engine::TextLabel>("Lv.1");
    text.fontSize = 22.f;
    text.bold = true;
    text.color = engine::Color::Rgb(0x2c3e50);
    entry.levelText = &text;

    for (int level = 0; level < workshop::kDetailLevels; ++level) entry.levelToSprites.push_back({DetailSprite(level), level});
  });
}

}  // namespace scenes
