// Time away: the rule that credits it (on the first frame and when the game comes back to the
// front) and the welcome-back panel on the overlay canvas, a tint that takes the taps, a card
// with the time away, the amount and a button that closes it.
#include "engine/core/Scene.h"
#include "engine/ui/SpriteAsset.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UIRect.h"
#include "game/player/WallClock.h"
#include "game/ui/WelcomeBackView.h"
#include "game/weapons/WelcomeBack.h"
#include "scenes/GameConfigs.h"
#include "scenes/GameSceneContext.h"
#include "scenes/UiParts.h"

#include <string>

namespace scenes {
namespace {

using engine::SceneNode;
using engine::Vec2;
using ui::Child;
using ui::Image;

const engine::SpriteAsset kCard{"WelcomeCard", engine::SpriteKind::RoundedRect, engine::Color::Rgb(0xffffff), 22.f};
const engine::SpriteAsset kTint{"WelcomeTint", engine::SpriteKind::RoundedRect, engine::Color::Rgb(0xffffff), 0.f};
const engine::SpriteAsset kCoin{"WelcomeCoin", engine::SpriteKind::Coin, engine::Color::Rgb(0xffd23f)};

engine::TextLabel& Label(SceneNode& node, std::string text, float size, uint32_t rgb) {
  auto& label = node.AddComponent<engine::TextLabel>(std::move(text));
  label.fontSize = size;
  label.color = engine::Color::Rgb(rgb);
  label.bold = true;
  label.outline = true;
  label.align = engine::TextAlign::Center;
  return label;
}

}  // namespace

void BuildWelcomeBack(GameSceneContext& ctx, std::shared_ptr<const Plugins::Code::User::WallClock> clock) {
  auto& rule = ctx.scene.CreateNode("WelcomeBack").AddComponent<Plugins::Code::User::Weapons::WelcomeBack>();
  rule.config = &ctx.configs.welcomeBack;
  rule.clock = clock ? std::move(clock) : std::make_shared<const Plugins::Code::User::SystemWallClock>();

  // Active at load: the view's creation step subscribes and hides it.
  SceneNode& node = ctx.overlay->CreateChild("WelcomeBackView");
  auto& rect = node.AddComponent<engine::UIRect>();
  rect.anchored = true;
  rect.stretch = true;
  rect.pivot = Vec2(0.5f);
  SceneNode& tint = Child(node, "Tint", {0.f, 0.f}, {4000.f, 4000.f});
  tint.GetComponent<engine::UIRect>()->raycastTarget = true;  // the game waits under the card
  Image(tint, &kTint, engine::Color::Rgb(0x0b0f1a)).SetAlpha(0.6f);

  SceneNode& card = Child(node, "Card", {0.f, 40.f}, {440.f, 360.f});
  Image(card, &kCard, engine::Color::Rgb(0x1d2433, 0.95f));
  Label(Child(card, "Title", {0.f, 130.f}, {400.f, 56.f}), "Welcome back!", 44.f, 0xffffff);
  auto& away = Label(Child(card, "Away", {0.f, 66.f}, {400.f, 44.f}), "Away", 30.f, 0xc9d3e6);
  Image(Child(card, "Coin", {-150.f, -4.f}, {56.f, 56.f}), &kCoin, engine::Color::Rgb(0xffffff));
  auto& amount = Label(Child(card, "Amount", {20.f, -4.f}, {300.f, 72.f}), "+0$", 56.f, 0xffd23f);

  SceneNode& buttonNode = Child(card, "Collect", {0.f, -116.f}, {300.f, 88.f});
  buttonNode.GetComponent<engine::UIRect>()->raycastTarget = true;
  Image(buttonNode, &kCard, engine::Color::Rgb(0x3fa34d));
  auto& button = buttonNode.AddComponent<engine::UIButton>();
  Label(Child(buttonNode, "Text", {0.f, 0.f}, {280.f, 60.f}), "COLLECT", 38.f, 0xffffff);

  auto& view = node.AddComponent<Plugins::Code::UI::WelcomeBackView>();
  view.welcomeBack = rule;
  view.awayText = &away;
  view.amountText = &amount;
  view.collectButton = &button;
}

}  // namespace scenes
