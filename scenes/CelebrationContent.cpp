// The big moments and the rebuild loop on screen: the celebration banner with its burst on
// the effects canvas, the moments it answers (from the content's enemy tiers and road looks
// and the layout's milestones), the REBUILD button over the buy button, the round badge under
// the money counter, and the car's paint for each round. Looks and words come from
// assets/layout/Celebrations.json.
#include "engine/core/Scene.h"
#include "engine/ui/SpriteAsset.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UIRect.h"
#include "game/MyGameInstaller.h"
#include "game/merge/Rebuild.h"
#include "game/ui/BonusView.h"
#include "game/ui/CelebrationView.h"
#include "game/ui/HintVisibility.h"
#include "game/ui/MomentsView.h"
#include "game/ui/RebuildView.h"
#include "scenes/GameConfigs.h"
#include "scenes/GameSceneContext.h"
#include "scenes/Layout.h"
#include "scenes/UiParts.h"

#include <cmath>
#include <numbers>
#include <string>

namespace scenes {
namespace {

using engine::SceneNode;
using engine::Vec2;
using ui::Child;
namespace UI = Plugins::Code::UI;

const engine::SpriteAsset kBanner{"CelebrationBanner", engine::SpriteKind::RoundedRect, engine::Color::Rgb(0xffffff), 26.f};
const engine::SpriteAsset kStar{"CelebrationStar", engine::SpriteKind::Star, engine::Color::Rgb(0xffffff)};
const engine::SpriteAsset kPill{"RebuildPill", engine::SpriteKind::RoundedRect, engine::Color::Rgb(0xffffff), 30.f};

engine::TextLabel& Label(SceneNode& node, std::string text, float size, engine::Color color) {
  auto& label = node.AddComponent<engine::TextLabel>(std::move(text));
  label.fontSize = size;
  label.color = color;
  label.bold = true;
  label.outline = true;
  label.align = engine::TextAlign::Center;
  return label;
}

void BuildBanner(GameSceneContext& ctx, UI::CelebrationView& view) {
  const CelebrationsConfig& c = ctx.configs.celebrations;
  // The whole screen, placed from its centre, so the banner sits at the same spot on any screen.
  SceneNode& node = view.Node();
  auto& rect = node.AddComponent<engine::UIRect>();
  rect.anchored = true;
  rect.stretch = true;
  rect.pivot = Vec2(0.5f);

  // The burst first, so it flies out from behind the banner.
  for (int i = 0; i < c.burst.count; ++i) {
    SceneNode& piece = Child(node, "Bit" + std::to_string(i), {0.f, 0.f}, {c.burst.size, c.burst.size});
    auto& image = piece.AddComponent<engine::UIImage>();
    image.SetSprite(&kStar);
    image.color = c.burst.colors[static_cast<size_t>(i) % c.burst.colors.size()];
    const float angle = 2.f * std::numbers::pi_v<float> * (static_cast<float>(i) + 0.5f) / static_cast<float>(c.burst.count);
    // Wider than tall, like the banner: the bits leave its long sides further.
    view.pieces.push_back({&image, Vec2(std::cos(angle), std::sin(angle) * 0.6f)});
  }
  SceneNode& banner = Child(node, "Banner", {0.f, 0.f}, c.banner.size);
  auto& background = banner.AddComponent<engine::UIImage>();
  background.SetSprite(&kBanner);
  background.color = c.banner.color;
  auto& title = Label(Child(banner, "Title", {0.f, c.banner.size.y * 0.16f}, {c.banner.size.x - 30.f, c.banner.titleSize * 1.2f}),
                      "", c.banner.titleSize, c.banner.titleColor);
  auto& text = Label(Child(banner, "Text", {0.f, -c.banner.size.y * 0.26f}, {c.banner.size.x - 30.f, c.banner.textSize * 1.3f}),
                     "", c.banner.textSize, c.banner.textColor);
  view.banner = &banner;
  view.background = &background;
  view.title = &title;
  view.text = &text;
  view.inTime = c.banner.inTime;
  view.holdTime = c.banner.holdTime;
  view.outTime = c.banner.outTime;
  view.pop = c.banner.pop;
  view.burstDistance = c.burst.distance;
  view.burstTime = c.burst.time;
  view.gap = c.gap;
}

void BuildMoments(GameSceneContext& ctx, SceneNode& node, UI::CelebrationView& view) {
  const CelebrationsConfig& c = ctx.configs.celebrations;
  auto& moments = node.AddComponent<UI::MomentsView>();
  moments.view = view;
  moments.workshopComplete = {c.workshopComplete.title, c.workshopComplete.text};
  moments.newRound = {c.newRound.title, c.newRound.text};
  moments.enemyTier = {c.enemyTier.title, c.enemyTier.text};
  moments.roadLook = {c.roadLook.title, c.roadLook.text};
  moments.milestone = {c.milestone.title, c.milestone.text};
  // What the content brings by the kill count: each tier but the first, each look that comes later.
  for (const auto& tier : ctx.configs.content.enemies.tiers)
    if (tier.fromKills > 0) moments.marks.push_back({tier.fromKills, UI::CelebrationKind::EnemyTier, tier.name});
  for (const auto& look : ctx.configs.content.road.looks)
    if (look.fromKills > 0) moments.marks.push_back({look.fromKills, UI::CelebrationKind::RoadLook, look.name});
  for (int32_t kills : c.milestoneKills) moments.milestoneKills.push_back(kills);
  moments.milestoneEvery = c.milestoneEvery;
}

// Over the buy button, which a complete workshop dims: the same place, the same size.
void BuildRebuildButton(GameSceneContext& ctx, SceneNode& viewNode) {
  const RebuildLook& look = ctx.configs.celebrations.rebuild;
  SceneNode* buy = ctx.hud->FindChild("BuyDetailButton");
  SceneNode* money = ctx.hud->FindChild("Money");
  if (!buy || !money) return;
  // Beside the buy button, not under it (a child would take the dimmed button's tint), placed
  // where the screen layout puts the buy button.
  SceneNode& node = Child(*ctx.hud, "RebuildButton", {0.f, 0.f}, layout::kBuyButtonSize);
  node.GetComponent<engine::UIRect>()->raycastTarget = true;
  node.GetComponent<engine::UIRect>()->anchored = true;
  auto& image = node.AddComponent<engine::UIImage>();
  image.SetSprite(&kPill);
  image.color = look.buttonColor;
  auto& button = node.AddComponent<engine::UIButton>();
  button.pressedColor = engine::Color(0.85f, 0.85f, 0.8f, 1.f);
  const float h = layout::kBuyButtonSize.y;
  Label(Child(node, "Title", {0.f, h * 0.14f}, {layout::kBuyButtonSize.x - 30.f, h * 0.5f}), look.buttonTitle, 30.f,
        engine::Color::Rgb(0xffffff));
  auto& text = Label(Child(node, "Text", {0.f, -h * 0.24f}, {layout::kBuyButtonSize.x - 30.f, h * 0.32f}), "", 18.f,
                     engine::Color::Rgb(0xffffff));

  // Under the money counter, left-aligned with it.
  SceneNode& badge = Child(*money, "RoundBadge", {92.f, -50.f}, {150.f, 32.f});
  auto& badgeImage = badge.AddComponent<engine::UIImage>();
  badgeImage.SetSprite(&kPill);
  badgeImage.color = engine::Color::Rgb(0x1d2433, 0.8f);
  auto& roundText = Label(Child(badge, "Text", {0.f, 0.f}, {140.f, 30.f}), "", 20.f, look.buttonColor);

  // On a node that stays active: the button's own node is hidden until the offer comes.
  auto& view = viewNode.AddComponent<UI::RebuildView>();
  view.button = &button;
  view.text = &text;
  view.roundBadge = &badge;
  view.roundText = &roundText;
  view.buttonFormat = look.buttonText;
  view.roundFormat = look.roundBadge;
  view.confirmText = look.confirmText;
  view.confirmSeconds = look.confirmSeconds;
}

}  // namespace

void BuildCelebrations(GameSceneContext& ctx) {
  ctx.installer.rebuild = ctx.scene.CreateNode("Rebuild", ctx.world).AddComponent<Plugins::Code::Merge::Rebuild>();
  SceneNode& node = ctx.effects->CreateChild("Celebration");
  auto& view = node.AddComponent<UI::CelebrationView>();
  BuildBanner(ctx, view);
  if (UI::BonusView* bonus = ctx.installer.bonusView.Get()) view.waitWhileShown.push_back(&bonus->Node());
  // The welcome back card is modal too: no banner over it, and no lesson's hand either.
  if (SceneNode* welcome = ctx.overlay->FindChild("WelcomeBackView")) {
    view.waitWhileShown.push_back(welcome);
    if (auto* hints = ctx.scene.FindComponent<UI::HintVisibility>()) hints->modals.push_back(welcome);
  }
  BuildMoments(ctx, node, view);
  BuildRebuildButton(ctx, node);
}

}  // namespace scenes
