/*
 * Turns the drag events of watched pieces into screen effects. OnStart hooks pieces already on the
 * board and those made later; Began then lifts a piece through a DrawOnTop component, Moved shifts
 * that component's screen point, and Ended eases it back to the piece's cell and switches it off.
 * A refusal only sets a flag, which counts when it comes between Began and Ended of the same
 * piece. The lit renderers are shared through _lit by LightTargets and ClearLights, and one
 * looping tween drives their glow.
 */
#include "game/ui/DragFeedback.h"

#include "engine/core/Scene.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/tween/TweenService.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/PointerEvent.h"
#include "engine/ui/TextLabel.h"
#include "engine/view/DrawOnTop.h"
#include "engine/view/MeshRenderer.h"
#include "engine/view/SceneCamera.h"
#include "game/merge/Detail.h"
#include "game/merge/DetailBox.h"
#include "game/merge/DetailGrid.h"
#include "game/merge/MergeConfig.h"
#include "game/merge/Slot.h"
#include "game/base/NumberFormat.h"
#include "game/upgrades/CarUpgrade.h"
#include "game/upgrades/WeaponUpgrade.h"

#include <algorithm>
#include <cmath>

namespace Plugins::Code::UI {

namespace {

// The width of a piece on the board in its own units: what its shadow spans.
constexpr float kPieceWidth = 0.26f;

// Every drawn shape below `node` (those shown now), leaving out what lies below `except`.
void Renderers(engine::SceneNode& node, const engine::SceneNode* except, std::vector<engine::Handle<engine::MeshRenderer>>& out) {
  if (&node == except || !node.ActiveInHierarchy()) return;
  if (auto* renderer = node.GetComponent<engine::MeshRenderer>()) out.emplace_back(renderer);
  for (size_t i = 0; i < node.ChildCount(); ++i) Renderers(node.Child(i), except, out);
}

void Shadow(engine::DrawOnTop& top, float shadowScale, engine::Vec2 shadowOffset, float screenScale) {
  // The shadow follows the drawn size, so it is worked out again at every tween step: at 100
  // pixels per unit and scale 1 it is 26 pixels wide and 10.92 high. Its offset follows only the
  // canvas scale.
  const float width = kPieceWidth * top.pixelsPerUnit * shadowScale;
  top.shadowSize = {width, width * 0.42f};
  top.shadowOffset = shadowOffset * screenScale;
}

}  // namespace

void DragFeedback::OnStart() {
  Merge::DetailGrid* board = grid.Get();
  if (!board) return;
  board->OnDetailCreated.Add(this, &DragFeedback::Watch);
  // The pieces the board rebuilt from the record in its creation step, before this listened.
  for (const auto& slot : board->Slots())
    if (Merge::Detail* detail = slot->Detail()) Watch(*detail);
}

void DragFeedback::Watch(Merge::Detail& detail) {
  detail.OnDragBegan.Add(this, &DragFeedback::Began);
  detail.OnDragMoved.Add(this, &DragFeedback::Moved);
  detail.OnDropRefused.Add(this, &DragFeedback::Refused);
  detail.OnDragEnded.Add(this, &DragFeedback::Ended);
}

engine::Vec2 DragFeedback::Under(engine::Vec2 finger) const {
  const engine::Canvas* canvas = screen.Get();
  return finger + fingerOffset * (canvas ? canvas->ScaleFactor() : 1.f);
}

void DragFeedback::Began(Merge::Detail& detail, const engine::PointerEvent& event) {
  _held = &detail;
  _refused = false;
  engine::SceneNode& node = detail.Node();
  engine::Scene& scene = GetScene();
  engine::SceneCamera* camera = engine::SceneCamera::Showing(scene, node.Position());
  if (!camera) return;
  _restPixelsPerUnit = camera->PixelsPerUnitAt(node.Position());

  auto* top = node.GetComponent<engine::DrawOnTop>();
  if (!top) top = &node.AddComponent<engine::DrawOnTop>();
  top->SetEnabled(true);
  top->camera = camera;
  top->screenPoint = Under(event.position);
  top->shadowAlpha = shadowAlpha;
  const float screenScale = screen ? screen->ScaleFactor() : 1.f;
  // Lifted in a few frames: from its size at rest to the held size.
  _grow.Kill();
  top->pixelsPerUnit = _restPixelsPerUnit;
  Shadow(*top, shadowScale, shadowOffset, screenScale);
  // The piece may go while the tween runs, so its functions hold a handle and copied settings, and
  // do nothing once the handle is empty.
  engine::Handle<engine::DrawOnTop> held(top);
  const float rest = _restPixelsPerUnit, scale = shadowScale;
  const engine::Vec2 offset = shadowOffset;
  // With a rest size of 100 and the default lift the goal is 130; OutBack passes it briefly before
  // settling.
  _grow = scene.Service<engine::TweenService>()
              .To(*top, [held] { return held ? held->pixelsPerUnit : 0.f; },
                  [held, scale, offset, screenScale](float v) {
                    if (!held) return;
                    held->pixelsPerUnit = v;
                    Shadow(*held, scale, offset, screenScale);
                  },
                  rest * lift, pickTime)
              .SetEase(engine::EaseKind::OutBack);
  LightTargets(detail);
}

void DragFeedback::Moved(Merge::Detail& detail, const engine::PointerEvent& event) {
  if (_held != &detail) return;
  if (auto* top = detail.Node().GetComponent<engine::DrawOnTop>()) top->screenPoint = Under(event.position);
}

void DragFeedback::Refused(Merge::Detail& detail) {
  if (_held == &detail) _refused = true;
}

void DragFeedback::Ended(Merge::Detail& detail, const engine::PointerEvent& event) {
  ClearLights();
  // A quick release can come while the piece still grows; the grow tween must stop or it would
  // fight the settling one over pixelsPerUnit.
  _grow.Kill();
  // Copied before the reset, which comes ahead of the early returns so that Held() is null
  // whichever way this ends.
  const bool refused = _refused;
  _held = nullptr;
  _refused = false;
  engine::SceneNode& node = detail.Node();
  auto* top = node.GetComponent<engine::DrawOnTop>();
  // Taken (merged, upgraded into, stored): it goes at the end of the frame, lifted till then.
  if (!top || node.IsPendingDestroy()) return;

  if (refused) {
    _lastReason = ReasonAt(event.position, detail.Level());
    if (!_lastReason.empty()) ShowReason(_lastReason, event.position);
  }

  // Back into its cell on screen: from under the finger to where the piece now stands.
  engine::Scene& scene = GetScene();
  const engine::SceneCamera* camera = top->camera ? top->camera.Get() : engine::SceneCamera::Showing(scene, node.Position());
  if (!camera) {
    top->SetEnabled(false);
    return;
  }
  const engine::Vec3 restPoint = camera->WorldToScreenPoint(node.Position());
  const engine::Vec2 from = top->screenPoint, to(restPoint);
  // The start is the size reached, not the full lift: let go at 115 with a rest size of 100, it
  // eases from 115.
  const float fromSize = top->pixelsPerUnit, toSize = camera->PixelsPerUnitAt(node.Position());
  const float fromShadow = top->shadowAlpha;
  const float screenScale = screen ? screen->ScaleFactor() : 1.f;
  engine::Handle<engine::DrawOnTop> held(top);
  engine::Handle<engine::SceneNode> meshes(detail.meshesHolder.Get());
  auto& tweens = scene.Service<engine::TweenService>();
  const float scale = shadowScale;
  const engine::Vec2 offset = shadowOffset;
  // A refusal: back in its cell, the piece shakes its head, side to side, dying down. Worked
  // out here rather than drawn from the game's random source, which views leave alone.
  const float shakeTime = refusedShakeTime, strength = refusedShakeStrength;
  // The vibrato is in swings per second: 22 for 0.35 s gives 7.7 swings. Halfway, at t = 0.5, the
  // sine is about -0.81 and the damping 0.5, so with strength 0.05 the offset is about -0.02.
  const float swings = static_cast<float>(refusedShakeVibrato) * refusedShakeTime;
  tweens
      .To(*top, [] { return 0.f; },
          [held, from, to, fromSize, toSize, fromShadow, scale, offset, screenScale](float t) {
            if (!held) return;
            held->screenPoint = glm::mix(from, to, t);
            held->pixelsPerUnit = glm::mix(fromSize, toSize, t);
            held->shadowAlpha = fromShadow * (1.f - t);
            Shadow(*held, scale, offset, screenScale);
          },
          1.f, settleTime)
      .SetEase(engine::EaseKind::OutQuad)
      .OnComplete([held, meshes, refused, shakeTime, strength, swings, &tweens] {
        engine::DrawOnTop* lifted = held.Get();
        if (!lifted) return;
        // The lifted drawing ends before the shake starts, since the shake moves the meshes in the
        // piece's own space and not the screen point.
        lifted->SetEnabled(false);
        if (!refused || !meshes) return;
        tweens.To(*lifted, [] { return 0.f; },
                  [meshes, strength, swings](float t) {
                    // Writes the holder's whole local position, so it must rest at its parent's
                    // origin; the factor 1 - t brings it back there at the end. The piece's own
                    // node does not move.
                    if (engine::SceneNode* m = meshes.Get())
                      m->SetLocalPosition({strength * std::sin(6.2831853f * swings * t) * (1.f - t), 0.f, 0.f});
                  },
                  1.f, shakeTime)
            .SetEase(engine::EaseKind::Linear);
      });
}

void DragFeedback::LightTargets(const Merge::Detail& detail) {
  ClearLights();
  const int level = detail.Level();
  if (Merge::DetailGrid* board = grid.Get()) {
    for (const auto& slot : board->Slots()) {
      Merge::Detail* other = slot->Detail();
      if (!other || other == &detail || other->Level() != level || level >= board->MaxLevel()) continue;
      if (engine::SceneNode* meshes = other->meshesHolder.Get()) Renderers(*meshes, nullptr, _lit);
    }
  }
  User::Upgrades::WeaponUpgrade* gun = weapon.Get();
  // With the weapon at level 2 and a highest level of 5, pieces of level 3, 4 and 5 light it; the
  // car follows the same range.
  if (gun && level > gun->CurrentLevel() && level <= gun->MaxLevel()) Renderers(gun->Node(), nullptr, _lit);
  // The weapon is left out of the car's shapes, so if it hangs below the car it lights only by its
  // own test.
  if (User::Upgrades::CarUpgrade* body = car.Get(); body && level > body->CurrentLevel() && level <= body->MaxLevel())
    Renderers(body->Node(), gun ? &gun->Node() : nullptr, _lit);
  if (Merge::DetailBox* bin = box.Get()) Renderers(bin->Node(), nullptr, _lit);
  if (_lit.empty()) return;
  _glow = 0.f;
  // Runs until ClearLights kills it: with the defaults, 0.45 s up to 0.42 and 0.45 s back down.
  _pulse = GetScene()
               .Service<engine::TweenService>()
               .To(*this, [this] { return _glow; },
                   [this](float v) {
                     _glow = v;
                     for (const auto& r : _lit)
                       if (engine::MeshRenderer* renderer = r.Get()) renderer->highlight = v;
                   },
                   highlight, highlightTime)
               .SetEase(engine::EaseKind::InOutSine)
               .SetLoops(-1, engine::LoopType::Yoyo);
}

void DragFeedback::ClearLights() {
  // Stopped first: it loops without end and would go on to drive the next drag's list beside the
  // new pulse.
  _pulse.Kill();
  for (const auto& r : _lit)
    if (engine::MeshRenderer* renderer = r.Get()) renderer->highlight = 0.f;
  _lit.clear();
}

std::string DragFeedback::ReasonAt(engine::Vec2 screenPoint, int level) const {
  engine::Scene& scene = const_cast<DragFeedback*>(this)->GetScene();
  engine::SceneCamera* camera = engine::SceneCamera::Main(scene);
  if (!camera || !mergeConfig) return {};
  // The refusal names no target, so a ray from the bare finger position, without the finger
  // offset, looks for it again with the drop mask.
  auto hit = scene.Service<engine::PhysicsWorld>().Raycast(camera->ScreenPointToRay(screenPoint), Merge::Detail::kRayDistance,
                                                           mergeConfig->DropMask());
  if (!hit || !hit->node) return {};
  int current = 0, max = -1;
  if (const auto* gun = hit->node->GetComponent<User::Upgrades::WeaponUpgrade>()) {
    current = gun->CurrentLevel();
    max = gun->MaxLevel();
  } else if (const auto* body = hit->node->GetComponent<User::Upgrades::CarUpgrade>()) {
    current = body->CurrentLevel();
    max = body->MaxLevel();
  } else {
    return {};
  }
  // Above the highest level, or already there: nothing more to take. Else a higher piece.
  if (level > max || current >= max) return maxText;
  // Levels are shown one higher than they are stored: at level 2 the lowest piece that fits is 3,
  // shown as 4.
  return NumberFormat::Format(needText, current + 2);
}

void DragFeedback::ShowReason(const std::string& text, engine::Vec2 screenPoint) {
  engine::TextLabel* label = reason.Get();
  if (!label) return;
  // One label serves every refusal, so what still runs from the last one is stopped before it can
  // fade or hide the new text.
  for (auto& t : _reasonTweens) t.Kill();
  engine::SceneNode& node = label->Node();
  const float screenScale = screen ? screen->ScaleFactor() : 1.f;
  label->SetText(text);
  label->SetAlpha(1.f);
  node.SetActive(true);
  node.SetPosition(engine::Vec3(screenPoint, 0.f));
  node.SetLocalScale(engine::Vec3(0.6f));
  auto& tweens = GetScene().Service<engine::TweenService>();
  engine::Handle<engine::SceneNode> shown(&node);
  // At 0.9 s in all, it grows for 0.18 s and rises for the full 0.9 s; the fade below waits 0.54 s
  // and lasts 0.36 s, so both end together.
  _reasonTweens[0] = tweens.Sequence()
                         .Append(tweens.Scale(node, engine::Vec3(1.f), reasonTime * 0.2f).SetEase(engine::EaseKind::OutBack))
                         .Join(tweens.Move(node, engine::Vec3(screenPoint + engine::Vec2(0.f, reasonRise * screenScale), 0.f),
                                           reasonTime)
                                   .SetEase(engine::EaseKind::OutQuad))
                         .OnComplete([shown] {
                           if (engine::SceneNode* n = shown.Get()) n->SetActive(false);
                         });
  _reasonTweens[1] = tweens.Fade(*label, *label, 0.f, reasonTime * 0.4f).SetDelay(reasonTime * 0.6f);
}

}  // namespace Plugins::Code::UI
