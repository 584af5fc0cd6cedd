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
#include "game/base/PhysicsLayers.h"
#include "game/merge/Detail.h"
#include "game/ui/DetailUIView.h"
#include "scenes/Layout.h"
#include "scenes/WorkshopLayout.h"
#include "scenes/content/ModelBuilder.h"

#include <string>

namespace scenes {
namespace {

using engine::Vec3;

// Footprint of a detail: a little under a cell, so neighbours never touch. The label and the
// pick box follow it; the level models are authored to it in assets/content/Details.json.
constexpr float kSize = layout::kCellSize * 0.7f;

const engine::SpriteAsset kBadge{"LevelBadge", engine::SpriteKind::RoundedRect, engine::Color::Rgb(0xffffff), 18.f};

// The level on a dark pill at the detail's front, a world-space canvas that keeps facing the
// camera and is drawn over every model, so no piece cuts it; small enough that the badges of
// neighbouring cells stay apart.
void LevelLabel(engine::SceneNode& root, Plugins::Code::Merge::Detail& detail, const LevelBadgeLook& look) {
  engine::SceneNode& node = root.CreateChild("Label");
  node.SetLocalPosition(look.position);
  node.SetLocalScale(Vec3(look.scale));
  auto& canvas = node.AddComponent<engine::Canvas>();
  canvas.mode = engine::Canvas::Mode::World;
  canvas.drawOnTop = true;
  node.AddComponent<engine::UIRect>(engine::Vec2(look.size));
  node.AddComponent<LookAtCamera>();
  auto& pill = node.AddComponent<engine::UIImage>();
  pill.SetSprite(&kBadge);
  pill.color = look.color;
  engine::SceneNode& textNode = node.CreateChild("Text");
  textNode.SetLocalPosition({0.f, 0.f, -0.5f});  // a hair in front of the pill
  textNode.AddComponent<engine::UIRect>(engine::Vec2(look.size) - engine::Vec2(8.f, 4.f));
  auto& text = textNode.AddComponent<engine::TextLabel>("Lv.1");
  text.fontSize = look.fontSize;
  text.bold = true;
  text.color = look.textColor;
  detail.text = &text;
}

}  // namespace

engine::ObjectTemplate MakeDetailTemplate(const content::DetailsData& details, const LevelBadgeLook& badge) {
  return engine::ObjectTemplate("Detail", [&details, &badge](engine::SceneNode& root) {
    auto& detail = root.AddComponent<Plugins::Code::Merge::Detail>();
    // The finger picks a detail by this box; it reaches a little above the mesh so a press
    // on the label counts too.
    root.SetLayer(Plugins::Code::PhysicsLayers::Detail);
    auto& collider = root.AddComponent<engine::BoxCollider>(Vec3(layout::kCellSize * 0.9f, kSize * 1.4f, layout::kCellSize * 0.9f));
    collider.center = Vec3(0.f, kSize * 0.7f, 0.f);

    // One entry per level; the piece makes the node and the parts of the level it shows only
    // (a board of late-game pieces would otherwise build and destroy every level's model, or
    // a dozen empty nodes, per purchase and per merge).
    engine::SceneNode& meshes = root.CreateChild("Meshes");
    detail.meshesHolder = &meshes;
    for (size_t level = 0; level < details.levels.size(); ++level) detail.levelToMeshes.push_back({{}, static_cast<int>(level)});
    detail.buildLevelLook = [&details](engine::SceneNode& node, int level) {
      if (level < 0 || static_cast<size_t>(level) >= details.levels.size()) return;
      const auto& look = details.levels[static_cast<size_t>(level)];
      content::BuildParts(node, look.parts, look.color);
    };
    LevelLabel(root, detail, badge);
  });
}

engine::ObjectTemplate MakeDetailEntryTemplate(const std::vector<engine::SpriteAsset>& pictures) {
  return engine::ObjectTemplate("DetailEntry", [&pictures](engine::SceneNode& root) {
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

    for (size_t level = 0; level < pictures.size(); ++level)
      entry.levelToSprites.push_back({&pictures[level], static_cast<int>(level)});
  });
}

}  // namespace scenes
