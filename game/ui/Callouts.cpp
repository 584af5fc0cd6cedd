/*
 * Show picks a label, fits the text into the allowed width, then starts three tweens on it: pop,
 * motion and fade. Slots run parallel to the labels by index and hold each one's tweens and start
 * time. A label's active flag marks it as busy, and the end of its motion clears that flag, which
 * returns it to the pool.
 */
#include "game/ui/Callouts.h"

#include "engine/core/Scene.h"
#include "engine/tween/TweenService.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/TextLabel.h"
#include "engine/view/SceneCamera.h"

#include <algorithm>

namespace Plugins::Code::UI {

void Callouts::OnCreate() {
  _slots.assign(labels.size(), Slot{});
  for (const auto& h : labels)
    if (engine::TextLabel* label = h.Get()) label->Node().SetActive(false);
}

engine::TextLabel* Callouts::Show(const std::string& text, engine::Vec2 screenPoint, const CalloutStyle& style,
                                  const engine::SceneCamera* within) {
  if (labels.empty()) return nullptr;
  // Labels may be filled in or changed after creation; the slots must match before they are
  // indexed.
  if (_slots.size() != labels.size()) _slots.assign(labels.size(), Slot{});
  // A free label, else the one shown longest.
  size_t pick = 0;
  for (size_t i = 0; i < labels.size(); ++i) {
    const engine::TextLabel* l = labels[i].Get();
    if (l && !l->Node().ActiveSelf()) {
      pick = i;
      break;
    }
    // Reached for busy labels; the smallest start time wins, so with 3.0, 1.5 and 2.2 the second
    // is reused.
    if (_slots[i].shownAt < _slots[pick].shownAt) pick = i;
  }
  engine::TextLabel* label = labels[pick].Get();
  if (!label) return nullptr;
  Slot& slot = _slots[pick];
  // A reused label may still be moving, and its old motion would hide the new text on finishing.
  slot.pop.Kill();
  slot.motion.Kill();
  slot.fade.Kill();
  engine::Scene& scene = GetScene();
  slot.shownAt = scene.Time().TimeSinceStart();

  engine::SceneNode& node = label->Node();
  const engine::Canvas* screen = canvas.Get();
  const float scale = screen ? screen->ScaleFactor() : 1.f;
  // Wholly in its view, however near its edge it is called: bold letters are about 0.62 of
  // the size wide, and the pop grows it a little past that.
  float fontSize = style.size;
  if (screen) {
    float left = 0.f, width = screen->ReferenceSize().x * scale;
    if (within) {
      left = within->ViewportOrigin().x;
      width = within->ViewportSize().x;
    }
    // Half the estimated width at full pop: "-10$" at size 56, pop 1.25 and scale 1 gives 0.31 *
    // 56 * 4 * 1.25 = 86.8 pixels.
    float half = 0.31f * fontSize * static_cast<float>(text.size()) * style.pop * scale;
    // Shrinking also keeps the clamp's bounds in order; at exactly full width they meet in the
    // middle.
    if (half * 2.f > width && half > 0.f) {
      fontSize *= width / (half * 2.f);
      half = width * 0.5f;
    }
    screenPoint.x = std::clamp(screenPoint.x, left + half, left + width - half);
  }
  label->SetText(text);
  label->fontSize = fontSize;
  // Also restores the alpha that an earlier fade took to 0.
  label->color = style.color;
  node.SetActive(true);
  node.SetPosition(engine::Vec3(screenPoint, 0.f));
  node.SetLocalScale(engine::Vec3(0.f));

  auto& tweens = scene.Service<engine::TweenService>();
  // With a time of 0.9 the pop lasts 0.225 seconds: 0.135 growing, 0.09 settling.
  const float popIn = style.time * 0.25f;
  engine::Handle<engine::SceneNode> shown(&node);
  slot.pop = tweens.Sequence()
                 .Append(tweens.Scale(node, engine::Vec3(style.pop), popIn * 0.6f).SetEase(engine::EaseKind::OutQuad))
                 .Append(tweens.Scale(node, engine::Vec3(1.f), popIn * 0.4f).SetEase(engine::EaseKind::OutBack));
  slot.motion = tweens.Move(node, engine::Vec3(screenPoint + engine::Vec2(0.f, style.rise * scale), 0.f), style.time)
                    .SetEase(engine::EaseKind::OutCubic)
                    .OnComplete([shown] {
                      if (engine::SceneNode* n = shown.Get()) n->SetActive(false);
                    });
  // Delay and fade together fill the style's time, so the text vanishes just as the motion ends:
  // 0.45 + 0.45 seconds by default.
  slot.fade = tweens.Fade(*label, *label, 0.f, style.time * (1.f - style.hold)).SetDelay(style.time * style.hold);
  return label;
}

}  // namespace Plugins::Code::UI
