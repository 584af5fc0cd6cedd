// The tutorial's pieces on the topmost canvas: the pointing hand with its soft shadow, the
// tap lesson's text above the car, and the two points of the box panel the box lesson
// points at (they match the panel's layout in WorkshopContent.cpp).
#include "engine/core/Scene.h"
#include "engine/ui/SpriteAsset.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UIRect.h"
#include "engine/ui/Canvas.h"
#include "game/ui/BonusView.h"
#include "game/ui/DetailBoxView.h"
#include "game/ui/HintVisibility.h"
#include "game/ui/TutorialManager.h"
#include "scenes/GameSceneContext.h"
#include "scenes/Layout.h"
#include "scenes/WorkshopLayout.h"

namespace scenes {
namespace {

const engine::SpriteAsset kHandShadow{"HandShadow", engine::SpriteKind::Hand, engine::Color(0.f, 0.f, 0.f, 1.f), 0.f};
const engine::SpriteAsset kHand{"Hand", engine::SpriteKind::Hand, engine::Color::Rgb(0xffffff), 0.f};

// A point anchored like the box panel (by the screen layout), so it follows the panel
// whatever the screen's shape.
engine::SceneNode& PanelPoint(engine::SceneNode& canvas, const char* name) {
  engine::SceneNode& node = canvas.CreateChild(name);
  node.AddComponent<engine::UIRect>(engine::Vec2(1.f, 1.f)).anchored = true;
  return node;
}

}  // namespace

void BuildTutorial(GameSceneContext& ctx) {
  engine::SceneNode& canvas = *ctx.tutorial;

  // The hand node is placed by the tutorial in screen pixels; anchored, it starts (and shows
  // the tap lesson) where the screen layout puts it, low over the car. Its own image is the
  // shadow; the hand itself is a child drawn over it, a little up and left. The pivot at the
  // top puts the fingertip on the point it shows.
  engine::SceneNode& handNode = canvas.CreateChild("Hand");
  auto& handRect = handNode.AddComponent<engine::UIRect>(engine::Vec2(76.f, 92.f));
  handRect.pivot = engine::Vec2(0.5f, 1.f);
  handRect.anchored = true;
  auto& shadow = handNode.AddComponent<engine::UIImage>();
  shadow.SetSprite(&kHandShadow);
  shadow.color = engine::Color(0.f, 0.f, 0.f, 0.28f);
  engine::SceneNode& picture = handNode.CreateChild("Picture");
  auto& pictureRect = picture.AddComponent<engine::UIRect>(engine::Vec2(76.f, 92.f));
  pictureRect.pivot = engine::Vec2(0.5f, 1.f);
  picture.SetLocalPosition(engine::Vec3(-5.f, 6.f, 0.f));
  picture.AddComponent<engine::UIImage>().SetSprite(&kHand);

  engine::SceneNode& textNode = canvas.CreateChild("TapText");
  auto& textRect = textNode.AddComponent<engine::UIRect>(engine::Vec2(440.f, 64.f));
  textRect.anchored = true;
  auto& text = textNode.AddComponent<engine::TextLabel>("Tap to speed up!");
  text.fontSize = 44.f;
  text.bold = true;
  text.outline = true;
  text.color = engine::Color::Rgb(0xfff3b0);

  engine::SceneNode& node = canvas.CreateChild("TutorialManager");
  auto& tutorial = node.AddComponent<Plugins::Code::UI::TutorialManager>();
  tutorial.hand = &shadow;
  tutorial.text = &text;
  tutorial.timeToShowDetailMerge = 1.1f;
  tutorial.timeToShowWeaponMerge = 1.3f;
  tutorial.timeToBox = 0.45f;
  tutorial.boxForce = 0.15f;
  tutorial.uiDetailPoint = &PanelPoint(canvas, "UiDetailPoint");
  tutorial.closePoint = &PanelPoint(canvas, "ClosePoint");
  // On the buy button's price, the fingertip near its top edge, so the hand below it stays on
  // screen (the layout places it with the button).
  tutorial.buyPoint = &PanelPoint(canvas, "BuyPoint");

  // The bonus choice and the box panel are modal: hints stay out of their way.
  auto& visibility = node.AddComponent<Plugins::Code::UI::HintVisibility>();
  visibility.hints = canvas.GetComponent<engine::Canvas>();
  visibility.tutorial = &tutorial;
  visibility.bonusView = ctx.installer.bonusView;
  visibility.boxPanel = ctx.installer.detailBoxView;
}

}  // namespace scenes
