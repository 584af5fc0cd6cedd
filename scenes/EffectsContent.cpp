// How every action answers, on the effects canvas (over the bonus choice and the box panel,
// under the tutorial's hand): the held piece and the reason of a refused drop, with their
// looks from assets/layout/Effects.json.
#include "engine/core/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UIRect.h"
#include "game/merge/DetailBox.h"
#include "game/merge/DetailGrid.h"
#include "game/ui/DragFeedback.h"
#include "game/upgrades/CarUpgrade.h"
#include "game/upgrades/WeaponUpgrade.h"
#include "scenes/GameConfigs.h"
#include "scenes/GameSceneContext.h"

namespace scenes {
namespace {

// A label placed by the effects in screen pixels, hidden until it is used.
engine::TextLabel& EffectLabel(engine::SceneNode& canvas, const char* name, float size, engine::Color color) {
  engine::SceneNode& node = canvas.CreateChild(name);
  node.AddComponent<engine::UIRect>(engine::Vec2(size * 8.f, size * 1.5f));
  auto& label = node.AddComponent<engine::TextLabel>("");
  label.fontSize = size;
  label.bold = true;
  label.outline = true;
  label.color = color;
  node.SetActive(false);
  return label;
}

void BuildDragFeedback(GameSceneContext& ctx) {
  const DragLook& look = ctx.configs.effects.drag;
  auto& drag = ctx.effects->CreateChild("DragFeedback").AddComponent<Plugins::Code::UI::DragFeedback>();
  drag.grid = ctx.installer.detailGrid;
  drag.box = ctx.installer.detailBox;
  drag.weapon = ctx.scene.FindComponent<Plugins::Code::User::Upgrades::WeaponUpgrade>();
  drag.car = ctx.scene.FindComponent<Plugins::Code::User::Upgrades::CarUpgrade>();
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

void BuildEffects(GameSceneContext& ctx) { BuildDragFeedback(ctx); }

}  // namespace scenes
