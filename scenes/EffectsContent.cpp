// How every action answers, on the effects canvas (over the bonus choice and the box panel,
// under the tutorial's hand) and in the world: the held piece and the reason of a refused
// drop, the payoff of a kill, a purchase, a new piece and a merge, an upgrade. Their looks
// come from assets/layout/Effects.json.
#include "engine/core/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UIRect.h"
#include "engine/ui/SpriteAsset.h"
#include "engine/ui/UIImage.h"
#include "engine/view/ParticleEffect.h"
#include "engine/view/SpriteRenderer.h"
#include "game/merge/DetailBox.h"
#include "game/merge/DetailGrid.h"
#include "game/player/PlayerDataHolder.h"
#include "game/road/Road.h"
#include "game/ui/BoardFeedback.h"
#include "game/ui/BuyDetailButton.h"
#include "game/ui/BuyFeedback.h"
#include "game/player/InputCatcher.h"
#include "game/ui/Callouts.h"
#include "game/ui/CelebrationView.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include "game/ui/DragFeedback.h"
#include "game/ui/FlyMoneyViewManager.h"
#include "game/ui/KillPayoff.h"
#include "game/ui/MoneyView.h"
#include "game/ui/UpgradeFeedback.h"
#include "game/upgrades/CarUpgrade.h"
#include "game/upgrades/WeaponUpgrade.h"
#include "scenes/GameConfigs.h"
#include "scenes/GameSceneContext.h"
#include "scenes/ScreenLayoutSwitch.h"

#include <string>

namespace scenes {
namespace {

// A label placed by the effects in screen pixels, hidden until it is used.
engine::TextLabel& EffectLabel(engine::SceneNode& canvas, const char* name, float size, engine::Color color) {
  // Each label is a direct child of the canvas node, under a fixed name. The caller gets a
  // reference to the label alone and reaches its node through that.
  engine::SceneNode& node = canvas.CreateChild(name);
  // The box scales with the font size: at 56 it is 448 wide and 84 high. It is set once here, so a
  // later change of fontSize alone does not resize it.
  node.AddComponent<engine::UIRect>(engine::Vec2(size * 8.f, size * 1.5f));
  auto& label = node.AddComponent<engine::TextLabel>("");
  label.fontSize = size;
  label.bold = true;
  label.outline = true;
  label.color = color;
  node.SetActive(false);
  return label;
}

using Plugins::Code::UI::CalloutStyle;

// One sprite serves every flying coin. SetSprite is handed its address, so it sits at namespace
// scope, where it outlives any scene.
const engine::SpriteAsset kCoin{"Coin", engine::SpriteKind::Coin, engine::Color::Rgb(0xffd23f), 0.f};

// Turns a configured look into the style record the views take, field by field. The reward, merge,
// cost and upgrade texts all pass through here, so a field added to both records has no effect
// until it is copied here too.
CalloutStyle Style(const CalloutLook& look) {
  CalloutStyle style;
  style.size = look.size;
  style.color = look.color;
  style.rise = look.rise;
  style.time = look.time;
  style.pop = look.pop;
  style.hold = look.hold;
  return style;
}

// A burst in the world, played wherever it is moved to.
engine::ParticleEffect& Burst(GameSceneContext& ctx, const char* name, const BurstLook& look) {
  // The node hangs under the world, not the canvas, so the burst is placed in world units.
  // look.height is not applied here: each caller copies it to its own burstHeight.
  auto& fx = ctx.scene.CreateNode(name, ctx.world).AddComponent<engine::ParticleEffect>();
  fx.startColor = look.startColor;
  fx.endColor = look.endColor;
  fx.burst = look.count;
  fx.startSize = look.size;
  // Particles shrink to a quarter over their life: a start size of 0.4 ends at 0.1.
  fx.endSize = look.size * 0.25f;
  fx.speed = look.speed;
  fx.lifetime = look.lifetime;
  fx.spread = look.spread;
  // Only the vertical part is configurable, and its sign is used as given: a negative value pulls
  // particles down, a positive one lifts them.
  fx.gravity = {0.f, look.gravity, 0.f};
  return fx;
}

// Builds the shared text placer and also hands it to the money pop-up manager. The returned
// reference goes to the other feedback builders, so this must run before them.
Plugins::Code::UI::Callouts& BuildCallouts(GameSceneContext& ctx) {
  auto& callouts = ctx.effects->CreateChild("Callouts").AddComponent<Plugins::Code::UI::Callouts>();
  callouts.canvas = ctx.effects->GetComponent<engine::Canvas>();
  // A fixed pool of six labels, Callout0 to Callout5, created white and inactive.
  for (int i = 0; i < 6; ++i)
    callouts.labels.emplace_back(&EffectLabel(*ctx.effects, ("Callout" + std::to_string(i)).c_str(), 56.f, engine::Color::Rgb(0xffffff)));
  // The one place that decides where passing texts go: the money pop-ups ask it too.
  callouts.road = ctx.installer.road;
  // A negative gap in the configuration counts as none: -10 becomes 0.
  callouts.gap = std::max(0.f, ctx.configs.effects.flyMoney.gap);
  // The input catcher's rectangle stands for the visible road area. Without a catcher, roadView
  // keeps its default, and the money manager below receives that same value.
  if (Plugins::Code::User::InputCatcher* tap = ctx.installer.inputCatcher.Get())
    callouts.roadView = tap->Node().GetComponent<engine::UIRect>();
  // Nor over the counter and the level badges they tell of.
  for (const char* path : {"Hud/Money", "Hud/WeaponBadge", "Hud/CarBadge"})
    if (engine::SceneNode* node = FindNodeByPath(ctx.scene, path))
      if (auto* rect = node->GetComponent<engine::UIRect>()) {
        // The callback is kept and runs long after this loop, so it holds a handle instead of the
        // raw pointer, and Get is tested for null on every call.
        engine::Handle<engine::UIRect> kept(rect);
        callouts.KeepClear([kept]() -> std::optional<engine::ScreenRect> {
          const engine::UIRect* r = kept.Get();
          // A hidden badge or counter reserves no space. The rectangle is asked for at each call
          // rather than stored, so it follows the element when the screen layout moves it.
          if (!r || !r->Node().ActiveInHierarchy()) return std::nullopt;
          return r->GetScreenRect();
        });
      }
  // Gives the pop-ups the same road and road view as the callouts, so both work from one picture
  // of the screen.
  if (Plugins::Code::UI::FlyMoneyViewManager* money = ctx.installer.flyMoneyViewManager.Get()) {
    money->callouts = &callouts;
    money->road = ctx.installer.road;
    money->roadView = callouts.roadView;
  }
  return callouts;
}

// Wires the reward for a kill: the burst in the world, the coins on the canvas, the reward text
// through the shared callouts, and the counter they lead to.
void BuildKillPayoff(GameSceneContext& ctx, Plugins::Code::UI::Callouts& callouts) {
  const KillLook& look = ctx.configs.effects.kill;
  auto& kill = ctx.effects->CreateChild("KillPayoff").AddComponent<Plugins::Code::UI::KillPayoff>();
  kill.road = ctx.installer.road;
  kill.flyMoney = ctx.installer.flyMoneyViewManager;
  kill.moneyView = ctx.installer.moneyView;
  kill.playerDataHolder = ctx.installer.playerDataHolder;
  // Found by path, so the HUD must already be built; BuildGameScene calls BuildHud earlier.
  // Renaming a node on this path breaks the link without a compile error.
  kill.counterIcon = FindNodeByPath(ctx.scene, "Hud/Money/CoinIcon");
  kill.callouts = &callouts;
  kill.screen = ctx.effects->GetComponent<engine::Canvas>();
  // The coins are made once, up front, and handed over as a pool. A count of zero or less makes
  // none.
  for (int i = 0; i < look.coins; ++i) {
    engine::SceneNode& coin = ctx.effects->CreateChild("Coin" + std::to_string(i));
    coin.AddComponent<engine::UIRect>(engine::Vec2(look.coinSize));
    auto& image = coin.AddComponent<engine::UIImage>();
    image.SetSprite(&kCoin);
    kill.coins.emplace_back(&image);
  }
  kill.burst = &Burst(ctx, "KillBurst", look.burst);
  kill.burstHeight = look.burst.height;
  kill.reward = Style(look.reward);
  kill.rewardText = look.rewardText;
  kill.scatter = look.scatter;
  kill.scatterTime = look.scatterTime;
  kill.flightTime = look.flightTime;
  kill.stagger = look.stagger;
  kill.countTime = look.countTime;
  kill.countSteps = look.countSteps;
  kill.counterPunch = look.counterPunch.scale;
  kill.counterPunchTime = look.counterPunch.time;
}

void BuildBoardFeedback(GameSceneContext& ctx, Plugins::Code::UI::Callouts& callouts) {
  const MergeLook& look = ctx.configs.effects.merge;
  auto& board = ctx.effects->CreateChild("BoardFeedback").AddComponent<Plugins::Code::UI::BoardFeedback>();
  board.grid = ctx.installer.detailGrid;
  board.callouts = &callouts;
  board.burst = &Burst(ctx, "MergeBurst", look.burst);
  board.burstHeight = look.burst.height;
  // The pop settings, the merge pop included, come from the buy section of the configuration; only
  // the burst and the callout come from the merge section.
  board.popTime = ctx.configs.effects.buy.popTime;
  board.pop = ctx.configs.effects.buy.pop;
  board.mergePop = ctx.configs.effects.buy.mergePop;
  board.callout = Style(look.callout);
  board.calloutText = look.calloutText;
}

void BuildBuyFeedback(GameSceneContext& ctx, Plugins::Code::UI::Callouts& callouts) {
  const BuyLook& look = ctx.configs.effects.buy;
  auto& buy = ctx.effects->CreateChild("BuyFeedback").AddComponent<Plugins::Code::UI::BuyFeedback>();
  // A search through the scene, so the button has to exist by now. The builders that run before
  // BuildEffects must have made it.
  buy.buyButton = ctx.scene.FindComponent<Plugins::Code::UI::BuyDetailButton>();
  buy.playerDataHolder = ctx.installer.playerDataHolder;
  // The same coin icon that the kill payoff uses as its counterIcon.
  buy.counter = FindNodeByPath(ctx.scene, "Hud/Money/CoinIcon");
  buy.costOffset = look.costOffset;
  buy.screen = ctx.effects->GetComponent<engine::Canvas>();
  buy.callouts = &callouts;
  buy.cost = Style(look.cost);
  buy.costText = look.costText;
  buy.pricePunch = look.pricePunch.scale;
  buy.punchTime = look.pricePunch.time;
  buy.priceFlash = look.priceFlash;
  buy.flashTime = look.flashTime;
}

void BuildUpgradeFeedback(GameSceneContext& ctx, Plugins::Code::UI::Callouts& callouts) {
  const UpgradeLook& look = ctx.configs.effects.upgrade;
  auto& upgrade = ctx.effects->CreateChild("UpgradeFeedback").AddComponent<Plugins::Code::UI::UpgradeFeedback>();
  upgrade.weapon = ctx.scene.FindComponent<Plugins::Code::User::Upgrades::WeaponUpgrade>();
  upgrade.car = ctx.scene.FindComponent<Plugins::Code::User::Upgrades::CarUpgrade>();
  upgrade.weaponBadge = FindNodeByPath(ctx.scene, "Hud/WeaponBadge");
  upgrade.carBadge = FindNodeByPath(ctx.scene, "Hud/CarBadge");
  upgrade.callouts = &callouts;
  upgrade.burst = &Burst(ctx, "UpgradeBurst", look.burst);
  upgrade.burstHeight = look.burst.height;
  upgrade.towardCamera = look.towardCamera;
  // The flash is a sprite in the world, like the burst, while the callout is drawn on the canvas.
  auto& flash = ctx.scene.CreateNode("UpgradeFlash", ctx.world).AddComponent<engine::SpriteRenderer>();
  flash.color = look.flashColor;
  // Additive blending adds the flash colour to what is behind it, so it can only brighten: a black
  // flash would not show.
  flash.additive = true;
  upgrade.flash = &flash;
  upgrade.flashSize = look.flashSize;
  upgrade.flashTime = look.flashTime;
  upgrade.callout = Style(look.callout);
  upgrade.calloutHeight = look.calloutHeight;
  upgrade.weaponText = look.weaponText;
  upgrade.carText = look.carText;
  upgrade.badgePunch = look.badgePunch.scale;
  upgrade.badgePunchTime = look.badgePunch.time;
}

// Takes no callouts, unlike the other builders: the reason of a refused drop has a label of its
// own, outside the shared pool.
void BuildDragFeedback(GameSceneContext& ctx) {
  const DragLook& look = ctx.configs.effects.drag;
  auto& drag = ctx.effects->CreateChild("DragFeedback").AddComponent<Plugins::Code::UI::DragFeedback>();
  drag.grid = ctx.installer.detailGrid;
  drag.box = ctx.installer.detailBox;
  drag.weapon = ctx.scene.FindComponent<Plugins::Code::User::Upgrades::WeaponUpgrade>();
  drag.car = ctx.scene.FindComponent<Plugins::Code::User::Upgrades::CarUpgrade>();
  // Points into the scene's configuration instead of copying it. This holds because
  // GameConfigsService keeps the records for the scene's whole life.
  drag.mergeConfig = &ctx.configs.merge;
  drag.screen = ctx.effects->GetComponent<engine::Canvas>();
  drag.reason = &EffectLabel(*ctx.effects, "DropReason", look.reasonSize, look.reasonColor);
  drag.lift = look.lift;
  drag.fingerOffset = look.fingerOffset;
  drag.shadowOffset = look.shadowOffset;
  drag.shadowScale = look.shadowScale;
  drag.shadowAlpha = look.shadowAlpha;
  drag.pickTime = look.pickTime;
  drag.settleTime = look.settleTime;
  drag.highlight = look.highlight;
  drag.highlightTime = look.highlightTime;
  drag.refusedShakeTime = look.refusedShakeTime;
  drag.refusedShakeStrength = look.refusedShakeStrength;
  drag.refusedShakeVibrato = look.refusedShakeVibrato;
  drag.reasonRise = look.reasonRise;
  drag.reasonTime = look.reasonTime;
  drag.maxText = look.maxText;
  drag.needText = look.needText;
}

}  // namespace

// Callouts come before the four builders that take them by reference; the drag feedback does not
// depend on them.
void BuildEffects(GameSceneContext& ctx) {
  BuildDragFeedback(ctx);
  auto& callouts = BuildCallouts(ctx);
  BuildKillPayoff(ctx, callouts);
  BuildBoardFeedback(ctx, callouts);
  BuildBuyFeedback(ctx, callouts);
  BuildUpgradeFeedback(ctx, callouts);
}

// Separate from BuildEffects because the celebration view is built later. BuildGameScene calls
// this after BuildCelebrations; called any earlier, it would find no view and return without
// reserving anything.
void KeepTextsOffTheBanner(GameSceneContext& ctx) {
  auto* callouts = ctx.scene.FindComponent<Plugins::Code::UI::Callouts>();
  auto* celebration = ctx.scene.FindComponent<Plugins::Code::UI::CelebrationView>();
  if (!callouts || !celebration) return;
  engine::Handle<Plugins::Code::UI::CelebrationView> view(celebration);
  callouts->KeepClear([view]() -> std::optional<engine::ScreenRect> {
    const Plugins::Code::UI::CelebrationView* v = view.Get();
    engine::Vec2 centre, size;
    // Nothing is reserved once the view is gone or while BannerRect returns false. Otherwise the
    // call fills centre and size.
    if (!v || !v->BannerRect(centre, size)) return std::nullopt;
    const engine::SceneNode* banner = v->banner.Get();
    // Half the banner's size at its current scale, the x scale serving both axes. A 400 by 100
    // banner at scale 0.5 gives 100 by 25, so around centre (270, 300) the area runs from (170,
    // 275) to (370, 325). The absolute value keeps the corners in order if the scale is mirrored.
    const engine::Vec2 half = size * 0.5f * (banner ? std::abs(banner->LossyScale().x) : 1.f);
    return engine::ScreenRect{centre - half, centre + half};
  });
}

}  // namespace scenes
