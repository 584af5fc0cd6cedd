// The head-up display on the HUD canvas: the tap area over the road view (the input
// catcher), the top bar with the money counter, the sound settings button and the weapon and
// car level badges, and the area where earned money pops up.
#include "engine/core/Scene.h"
#include "engine/ui/SpriteAsset.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UIRect.h"
#include "game/player/InputCatcher.h"
#include "game/ui/FlyMoney.h"
#include "game/ui/FlyMoneyViewManager.h"
#include "game/ui/MoneyView.h"
#include "game/ui/SaveNoticeView.h"
#include "game/ui/SoundSettingsView.h"
#include "game/upgrades/CarUpgrade.h"
#include "game/upgrades/WeaponUpgrade.h"
#include "scenes/GameConfigs.h"
#include "scenes/GameSceneContext.h"
#include "scenes/Layout.h"
#include "scenes/Shapes.h"
#include "scenes/UiParts.h"

#include <string>

namespace scenes {
namespace {

using engine::SceneNode;
using engine::Vec2;
using ui::Child;
using ui::Image;

const engine::SpriteAsset kPanel{"Panel", engine::SpriteKind::RoundedRect, engine::Color::Rgb(0xffffff), 14.f};
const engine::SpriteAsset kCoin{"Coin", engine::SpriteKind::Coin, engine::Color::Rgb(0xffd23f)};
// Pictures that say which badge is which: a gun for the weapon, a car for the car.
const engine::SpriteAsset kWeaponIcon{"WeaponIcon", engine::SpriteKind::Gun, engine::Color::Rgb(0xffb02e)};
const engine::SpriteAsset kCarIcon{"CarIcon", engine::SpriteKind::Car, engine::Color::Rgb(0x6fc3ff)};
const engine::SpriteAsset kGear{"Gear", engine::SpriteKind::Gear, engine::Color::Rgb(0xffffff)};

constexpr uint32_t kGold = 0xffd23f;

// A direct child of the canvas, anchored where the screen layout (assets/layout) puts it.
SceneNode& Anchored(SceneNode& canvas, const char* name, Vec2 size, Vec2 pivot = Vec2(0.5f)) {
  SceneNode& node = canvas.CreateChild(name);
  auto& rect = node.AddComponent<engine::UIRect>(size);
  rect.anchored = true;
  rect.pivot = pivot;
  return node;
}

engine::TextLabel& Label(SceneNode& node, std::string text, float size, uint32_t rgb, engine::TextAlign align) {
  auto& label = node.AddComponent<engine::TextLabel>(std::move(text));
  label.fontSize = size;
  label.color = engine::Color::Rgb(rgb);
  label.bold = true;
  label.outline = true;
  label.align = align;
  return label;
}

engine::TextLabel& Badge(SceneNode& hud, const char* name, const engine::SpriteAsset* icon) {
  SceneNode& badge = Anchored(hud, name, {108.f, 50.f});
  Image(badge, &kPanel, engine::Color::Rgb(0x0f1420, 0.6f));
  Image(Child(badge, "Icon", {-29.f, 0.f}, {42.f, 34.f}), icon, engine::Color::Rgb(0xffffff));
  return Label(Child(badge, "Level", {20.f, 0.f}, {62.f, 40.f}), "Lv.1", 26.f, 0xffffff, engine::TextAlign::Center);
}

// The settings button sits in the top bar left of the badges; its panel drops below it. Both
// are touch targets of a thumb's size.
void SoundSettings(SceneNode& hud) {
  SceneNode& gear = Anchored(hud, "SoundSettings", {64.f, 64.f});
  gear.GetComponent<engine::UIRect>()->raycastTarget = true;
  Image(gear, &kPanel, engine::Color::Rgb(0x0f1420, 0.6f));
  Image(Child(gear, "Icon", {0.f, 0.f}, {40.f, 40.f}), &kGear, engine::Color::Rgb(0xffffff));
  auto& view = gear.AddComponent<Plugins::Code::UI::SoundSettingsView>();
  view.openButton = &gear.AddComponent<engine::UIButton>();

  SceneNode& panel = Anchored(hud, "SoundSettingsPanel", {220.f, 152.f});
  panel.GetComponent<engine::UIRect>()->raycastTarget = true;  // a tap between the toggles stays here
  Image(panel, &kPanel, engine::Color::Rgb(0x1d2433, 0.85f));
  view.panel = &panel;
  const auto toggle = [&panel](const char* name, float y, engine::Handle<engine::TextLabel>& label) {
    SceneNode& node = Child(panel, name, {0.f, y}, {200.f, 64.f});
    node.GetComponent<engine::UIRect>()->raycastTarget = true;
    Image(node, &kPanel, engine::Color::Rgb(0x2fb5a8));
    label = &Label(Child(node, "Label", {0.f, 0.f}, {190.f, 44.f}), "", 26.f, 0xffffff, engine::TextAlign::Center);
    return engine::Handle<engine::UIButton>(&node.AddComponent<engine::UIButton>());
  };
  view.musicButton = toggle("Music", 36.f, view.musicLabel);
  view.effectsButton = toggle("Effects", -36.f, view.effectsLabel);
}

// Hangs under the top bar, in its middle, while progress is kept only in memory. It takes no
// taps: the game plays on beneath it.
void SaveNotice(SceneNode& topBar) {
  SceneNode& notice = Child(topBar, "SaveNotice", {0.f, -layout::kTopBarHeight - 34.f}, {440.f, 52.f});
  Image(notice, &kPanel, engine::Color::Rgb(0xb3261e, 0.9f));
  Label(Child(notice, "Text", {0.f, 0.f}, {420.f, 40.f}), "Progress is not being saved", 26.f, 0xffffff,
        engine::TextAlign::Center);
  topBar.AddComponent<Plugins::Code::UI::SaveNoticeView>().notice = &notice;
}

engine::ObjectTemplate FlyMoneyTemplate(const FlyMoneyLook& look) {
  return engine::ObjectTemplate("FlyMoney", [&look](SceneNode& root) {
    root.AddComponent<engine::UIRect>(Vec2(240.f, look.fontSize * 1.4f));
    auto& label = Label(root, "0$", look.fontSize, 0xffffff, engine::TextAlign::Center);
    label.color = look.color;
    auto& popUp = root.AddComponent<Plugins::Code::UI::FlyMoney>();
    popUp.moneyPlace = &label;
    popUp.fadeTime = look.fadeTime;
    popUp.upOffset = look.rise;
  });
}

}  // namespace

void BuildHud(GameSceneContext& ctx) {
  SceneNode& hud = *ctx.hud;

  // First, so everything drawn later lies above it: taps over the road view.
  SceneNode& tapArea = Anchored(hud, "TapArea", {0.f, 0.f});
  tapArea.GetComponent<engine::UIRect>()->raycastTarget = true;
  ctx.installer.inputCatcher = tapArea.AddComponent<Plugins::Code::User::InputCatcher>();

  // Pop-ups rise over the road ahead of the car, where the dark asphalt keeps them readable
  // to the end of their fade; the corners of their area are placed on the screen like any
  // element.
  SceneNode& flyArea = Anchored(hud, "FlyMoney", {0.f, 0.f}, {0.f, 0.f});
  auto& flyMoney = flyArea.AddComponent<Plugins::Code::UI::FlyMoneyViewManager>();
  flyMoney.flyMoneyPrefab = FlyMoneyTemplate(ctx.configs.effects.flyMoney);
  flyMoney.gap = ctx.configs.effects.flyMoney.gap;
  flyMoney.leftUp = &Anchored(hud, "FlyMoneyLeftUp", {0.f, 0.f});
  flyMoney.leftDown = &Anchored(hud, "FlyMoneyLeftDown", {0.f, 0.f});
  flyMoney.rightUp = &Anchored(hud, "FlyMoneyRightUp", {0.f, 0.f});
  ctx.installer.flyMoneyViewManager = flyMoney;

  // Far wider than any screen, so the bar runs across every window's top edge.
  SceneNode& topBar = Anchored(hud, "TopBar", {4000.f, layout::kTopBarHeight}, {0.5f, 1.f});
  Image(topBar, &kPanel, engine::Color::Rgb(0x1d2433, 0.55f));
  SaveNotice(topBar);

  SceneNode& money = Anchored(hud, "Money", {300.f, 64.f}, {0.f, 0.5f});
  Image(Child(money, "CoinIcon", {24.f, 0.f}, {46.f, 46.f}), &kCoin, engine::Color::Rgb(0xffffff));
  // Up to the settings button on the narrowest screen: a long total shrinks inside its rect
  // instead of running under the button (five digits did by hour 20).
  auto& moneyLabel = Label(Child(money, "Amount", {58.f, 0.f}, {150.f, 64.f}, {0.f, 0.5f}), "0$", 46.f, kGold,
                           engine::TextAlign::Left);
  auto& moneyView = money.AddComponent<Plugins::Code::UI::MoneyView>();
  moneyView.moneyPlace = &moneyLabel;
  ctx.installer.moneyView = moneyView;

  SoundSettings(hud);

  // The level badges show what the weapon and car upgrades write.
  engine::TextLabel& weaponLevel = Badge(hud, "WeaponBadge", &kWeaponIcon);
  engine::TextLabel& carLevel = Badge(hud, "CarBadge", &kCarIcon);
  if (auto* weapon = ctx.scene.FindComponent<Plugins::Code::User::Upgrades::WeaponUpgrade>()) weapon->levelText = &weaponLevel;
  if (auto* car = ctx.scene.FindComponent<Plugins::Code::User::Upgrades::CarUpgrade>()) car->levelText = &carLevel;
}

}  // namespace scenes
