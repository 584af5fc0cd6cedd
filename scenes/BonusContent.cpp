// The bonus choice on the overlay canvas: a tint over the whole screen and three big stacked
// buttons, each with an icon and a label: a free part, more money, faster fire.
#include "engine/core/Scene.h"
#include "engine/ui/SpriteAsset.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UIRect.h"
#include "game/ui/BonusView.h"
#include "game/upgrades/BonusKinds.h"
#include "scenes/GameConfigs.h"
#include "scenes/GameSceneContext.h"
#include "scenes/UiParts.h"

#include <string>

namespace scenes {
namespace {

using engine::SceneNode;
using engine::Vec2;
using ui::Child;

const engine::SpriteAsset kButton{"BonusButton", engine::SpriteKind::RoundedRect, engine::Color::Rgb(0xffffff), 22.f};
const engine::SpriteAsset kTint{"Tint", engine::SpriteKind::RoundedRect, engine::Color::Rgb(0xffffff), 0.f};
const engine::SpriteAsset kPart{"Part", engine::SpriteKind::Gear, engine::Color::Rgb(0xffffff)};
const engine::SpriteAsset kCoin{"Coin", engine::SpriteKind::Coin, engine::Color::Rgb(0xffd23f)};
const engine::SpriteAsset kBolt{"Bolt", engine::SpriteKind::Bolt, engine::Color::Rgb(0xfff27a)};

const engine::SpriteAsset* IconNamed(std::string_view name) {
  if (name == "Coin") return &kCoin;
  if (name == "Bolt") return &kBolt;
  return &kPart;
}

engine::TextLabel& Label(SceneNode& node, std::string text, float size, engine::TextAlign align) {
  auto& label = node.AddComponent<engine::TextLabel>(std::move(text));
  label.fontSize = size;
  label.color = engine::Color::Rgb(0xffffff);
  label.bold = true;
  label.outline = true;
  label.align = align;
  return label;
}

// Stacked from the view's centre where the screen layout puts them.
engine::UIButton& BonusButton(SceneNode& view, const std::string& name, uint32_t colour, const engine::SpriteAsset* icon,
                              std::string title, std::string subtitle) {
  SceneNode& node = Child(view, name, {0.f, 0.f}, {400.f, 136.f});
  node.GetComponent<engine::UIRect>()->raycastTarget = true;
  auto& image = node.AddComponent<engine::UIImage>();
  image.SetSprite(&kButton);
  image.color = engine::Color::Rgb(colour);
  auto& button = node.AddComponent<engine::UIButton>();

  SceneNode& iconNode = Child(node, "Icon", {-136.f, 0.f}, {92.f, 92.f});
  auto& iconImage = iconNode.AddComponent<engine::UIImage>();
  iconImage.SetSprite(icon);
  Label(Child(node, "Title", {52.f, 18.f}, {270.f, 50.f}), std::move(title), 36.f, engine::TextAlign::Left);
  Label(Child(node, "Subtitle", {52.f, -28.f}, {270.f, 36.f}), std::move(subtitle), 22.f, engine::TextAlign::Left);
  return button;
}

}  // namespace

void BuildBonusView(GameSceneContext& ctx) {
  // The view's node is active at load: its creation step subscribes the buttons and hides it.
  SceneNode& node = ctx.overlay->CreateChild("BonusView");
  auto& rect = node.AddComponent<engine::UIRect>();
  rect.anchored = true;
  rect.stretch = true;  // the whole screen; children are placed from its centre
  rect.pivot = Vec2(0.5f);

  // Far larger than any screen, so the tint covers every aspect ratio; it also takes the
  // taps that would otherwise reach the road and the board while the choice is open.
  SceneNode& tintNode = Child(node, "Tint", {0.f, 0.f}, {4000.f, 4000.f});
  tintNode.GetComponent<engine::UIRect>()->raycastTarget = true;
  auto& tint = tintNode.AddComponent<engine::UIImage>();
  tint.SetSprite(&kTint);
  tint.color = engine::Color::Rgb(0x0b0f1a, 0.f);

  const auto& upgrade = ctx.configs.upgrade;
  namespace Up = Plugins::Code::User::Upgrades;
  auto& view = node.AddComponent<Plugins::Code::UI::BonusView>();
  // One button per kind of the table, top first.
  for (const Up::BonusKindEntry& entry : Up::kBonusKinds) {
    const std::string name(entry.node);
    engine::UIButton& button = BonusButton(node, name, entry.colour, IconNamed(entry.icon), std::string(entry.title),
                                           Up::BonusSubtitle(upgrade, entry.kind));
    view.buttons.push_back({entry.kind, &button});
  }
  view.getDetailButton = view.ButtonOf(Up::BonusKind::Detail);
  view.upgradeEnemyKillBonusButton = view.ButtonOf(Up::BonusKind::Income);
  view.upgradeFireRateButton = view.ButtonOf(Up::BonusKind::FireRate);
  // The heading pops in with the first button (a child of it), after the kill's moment.
  if (!view.buttons.empty())
    Label(Child(view.buttons.front().button->Node(), "Heading", {0.f, 0.f}, {480.f, 60.f}), "Pick a bonus!", 44.f,
          engine::TextAlign::Center);
  view.tint = &tint;
  view.fadeTime = 0.35f;
  view.fadeForce = 0.72f;
  view.buttonScaleTime = 0.22f;
  view.buttonEase = engine::EaseKind::OutBack;
  view.showDelay = ctx.configs.effects.kill.choiceDelay;
  ctx.installer.bonusView = view;
}

}  // namespace scenes
