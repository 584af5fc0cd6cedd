#include "game/ui/Callouts.h"

#include "engine/core/Scene.h"
#include "engine/tween/TweenService.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UIImage.h"
#include "engine/view/SceneCamera.h"
#include "game/enemies/Enemy.h"
#include "game/enemies/HpBar.h"
#include "game/road/Road.h"

#include <algorithm>
#include <cmath>

namespace Plugins::Code::UI {

namespace {

engine::ScreenRect Grow(engine::ScreenRect r, float by) {
  r.min -= by;
  r.max += by;
  return r;
}

float Overlap(const engine::ScreenRect& a, const engine::ScreenRect& b) {
  const float w = std::min(a.max.x, b.max.x) - std::max(a.min.x, b.min.x);
  const float h = std::min(a.max.y, b.max.y) - std::max(a.min.y, b.min.y);
  return w > 0.f && h > 0.f ? w * h : 0.f;
}

// A box that meets none of the places tried adds nothing to any of their sums, so it is left
// out before they start. Every place's swept box lies inside `reach` (and every risen box
// inside `risenReach`), and an overlap never grows as a box shrinks, so a box that misses the
// reach misses them all. A busy late board has a dozen badges and texts up around one corner
// while its places are tried around another.
template <class Moment, class BoxAt, class PathOf>
void LeaveOutWhatMisses(const std::vector<engine::Vec2>& places, std::vector<engine::ScreenRect>& kept,
                        std::vector<Moment>& moments, const BoxAt& boxAt, const PathOf& pathOf) {
  engine::ScreenRect reach{engine::Vec2(1e30f), engine::Vec2(-1e30f)}, risenReach = reach;
  for (const engine::Vec2 at : places) {
    const engine::ScreenRect box = boxAt(at), path = pathOf(box);
    for (const float v : {path.min.x, path.min.y, path.max.x, path.max.y})
      if (!std::isfinite(v)) return;  // no reach to speak of: everything stays in
    reach = {glm::min(reach.min, path.min), glm::max(reach.max, path.max)};
    risenReach = {glm::min(risenReach.min, box.min), glm::max(risenReach.max, box.max)};
  }
  if (!moments.empty()) {
    engine::Vec2 lowest(1e30f), highest(-1e30f);
    for (const Moment& m : moments) {
      lowest = glm::min(lowest, m.risen);
      highest = glm::max(highest, m.risen);
    }
    risenReach = {risenReach.min + lowest, risenReach.max + highest};
  }
  std::erase_if(kept, [&](const engine::ScreenRect& b) { return Overlap(reach, b) <= 0.f; });
  std::erase_if(moments, [&](const Moment& m) { return Overlap(risenReach, m.other) <= 0.f; });
}

// The screen box of an enemy's bar: the corners of its background (the bar's canvas and
// everything on it), facing as it does now.
std::optional<engine::ScreenRect> BarBox(engine::Scene& scene, const Enemies::Enemy& enemy) {
  const Enemies::HpBar* bar = enemy.hpBar.Get();
  const engine::UIImage* fill = bar ? bar->image.Get() : nullptr;
  const engine::SceneNode* canvas = fill ? fill->Node().Parent() : nullptr;
  if (!canvas || !canvas->ActiveInHierarchy()) return std::nullopt;
  engine::Vec2 size(0.f);
  for (const auto& child : canvas->Children())
    if (const auto* rect = child->GetComponent<engine::UIRect>()) size = glm::max(size, rect->size);
  const engine::Vec3 scale = canvas->LossyScale();
  return Callouts::WorldBox(scene, canvas->Position(), canvas->Right() * (size.x * 0.5f * std::abs(scale.x)),
                            canvas->Up() * (size.y * 0.5f * std::abs(scale.y)));
}

}  // namespace

std::optional<engine::ScreenRect> Callouts::WorldBox(engine::Scene& scene, engine::Vec3 centre, engine::Vec3 right,
                                                    engine::Vec3 up) {
  const engine::SceneCamera* camera = engine::SceneCamera::Showing(scene, centre);
  if (!camera) return std::nullopt;
  engine::ScreenRect box{engine::Vec2(1e30f), engine::Vec2(-1e30f)};
  const engine::Vec3 corners[] = {centre - right - up, centre + right - up, centre + right + up, centre - right + up};
  engine::Vec3 seen[4];
  camera->WorldToScreenPoints(corners, seen);
  for (const engine::Vec3 p : seen) {
    if (p.z <= 0.f) return std::nullopt;
    box.min = glm::min(box.min, engine::Vec2(p));
    box.max = glm::max(box.max, engine::Vec2(p));
  }
  return box;
}

engine::Vec2 Callouts::TextHalf(const std::string& text, float fontSize) {
  return {0.31f * fontSize * static_cast<float>(text.size()), 0.5f * fontSize};
}

void Callouts::Reserve(const engine::ScreenRect& box, float time) {
  _claims.push_back({box, GetScene().Time().TimeSinceStart(), time, 0.f, engine::EaseKind::Linear});
}

engine::ScreenRect Callouts::Claimed_::At(double when) const {
  const float t = time > 0.f ? std::clamp(static_cast<float>((when - start) / time), 0.f, 1.f) : 1.f;
  const engine::Vec2 by(0.f, rise * engine::Evaluate(ease, t));
  return {box.min + by, box.max + by};
}

void Callouts::KeepClear(std::function<std::optional<engine::ScreenRect>()> rect) { _keepClear.push_back(std::move(rect)); }

std::vector<engine::ScreenRect> Callouts::KeptClear() const {
  std::vector<engine::ScreenRect> out;
  if (Levels::Road* r = road.Get())
    if (Levels::Road::EnemyList* enemies = r->Enemies())
      for (const auto& h : *enemies)
        if (const Enemies::Enemy* enemy = h.Get(); enemy && enemy->IsAlive)
          if (auto box = BarBox(const_cast<Callouts*>(this)->GetScene(), *enemy)) out.push_back(*box);
  for (const auto& rect : _keepClear)
    if (auto box = rect()) out.push_back(*box);
  return out;
}

std::vector<engine::ScreenRect> Callouts::Claimed() const {
  std::vector<engine::ScreenRect> out;
  const double now = const_cast<Callouts*>(this)->GetScene().Time().TimeSinceStart();
  for (const Claimed_& c : _claims)
    if (c.Until() > now) out.push_back(c.At(now));
  return out;
}

engine::Vec2 Callouts::Claim(engine::Vec2 want, engine::Vec2 half, float rise, float time, const engine::ScreenRect& within,
                            engine::EaseKind ease) {
  return *Claim(want, half, rise, time, within, ease, false);
}

std::optional<engine::Vec2> Callouts::Claim(engine::Vec2 want, engine::Vec2 half, float rise, float time,
                                            const engine::ScreenRect& within, engine::EaseKind ease, bool onlyClear,
                                            std::span<const engine::ScreenRect> avoid) {
  const double now = GetScene().Time().TimeSinceStart();
  std::erase_if(_claims, [now](const Claimed_& c) { return c.Until() <= now; });
  const float scale = canvas ? canvas->ScaleFactor() : 1.f;
  const float g = gap * scale;
  std::vector<engine::ScreenRect> kept = KeptClear();
  kept.insert(kept.end(), avoid.begin(), avoid.end());
  for (auto& b : kept) b = Grow(b, g);
  const auto inside = [&](engine::Vec2 c) {
    const float lowY = within.min.y + half.y - std::min(0.f, rise), highY = within.max.y - half.y - std::max(0.f, rise);
    c.x = within.max.x - within.min.x < 2.f * half.x ? within.Center().x : std::clamp(c.x, within.min.x + half.x, within.max.x - half.x);
    c.y = highY < lowY ? within.Center().y : std::clamp(c.y, lowY, highY);
    return c;
  };
  // Each other text at the five moments it is compared at, and how far this one has risen by
  // then, do not depend on where this one starts: worked out once, not for every place tried
  // (a busy board has many texts up and tries every place).
  struct Moment {
    engine::Vec2 risen;
    engine::ScreenRect other;
  };
  std::vector<Moment> moments;
  moments.reserve(_claims.size() * 5);
  const Claimed_ rising{{engine::Vec2(0.f), engine::Vec2(0.f)}, now, time, rise, ease};
  for (const Claimed_& other : _claims) {
    const double end = std::min(rising.Until(), other.Until());
    for (int k = 0; k <= 4; ++k) {
      const double when = now + (end - now) * k / 4.0;
      moments.push_back({rising.At(when).min, Grow(other.At(when), g * 0.5f)});
    }
  }
  const float dy = 2.f * half.y + g, dx = half.x + g;
  std::vector<engine::Vec2> places;
  places.reserve(1 + 8 * 8);
  places.push_back(inside(want));
  for (int r = 1; r <= 8; ++r) {
    const float fr = static_cast<float>(r);
    for (const engine::Vec2 step : {engine::Vec2(0.f, dy * fr), engine::Vec2(0.f, -dy * fr), engine::Vec2(dx * fr, 0.f),
                                    engine::Vec2(-dx * fr, 0.f), engine::Vec2(dx * fr, dy * fr), engine::Vec2(-dx * fr, dy * fr),
                                    engine::Vec2(dx * fr, -dy * fr), engine::Vec2(-dx * fr, -dy * fr)})
      places.push_back(inside(want + step));
  }
  // The box a text starting at `at` takes, and the one it sweeps along its rise.
  const auto boxAt = [&](engine::Vec2 at) { return Grow({at - half, at + half}, g * 0.5f); };
  const auto pathOf = [&](engine::ScreenRect path) {
    if (rise >= 0.f)
      path.max.y += rise;
    else
      path.min.y += rise;
    return path;
  };
  // How much a text starting at `at` meets the others: the bars and boxes kept clear all the
  // way along its rise, each other text at five moments while both are up. The sum only
  // grows, so once it reaches `enough` (the best place's so far) the place has lost and the
  // rest of it is not added up.
  const auto clash = [&](engine::Vec2 at, float enough) {
    const engine::ScreenRect box = boxAt(at);
    const engine::ScreenRect path = pathOf(box);
    float overlap = 0.f;
    for (const auto& b : kept)
      if ((overlap += Overlap(path, b)) >= enough) return overlap;
    for (const Moment& m : moments)
      if ((overlap += Overlap({box.min + m.risen, box.max + m.risen}, m.other)) >= enough) return overlap;
    return overlap;
  };
  engine::Vec2 best = places.front();
  float bestOverlap = 1e30f;
  if (const float overlap = clash(best, bestOverlap); overlap < bestOverlap) bestOverlap = overlap;
  if (bestOverlap > 0.f) {
    LeaveOutWhatMisses(places, kept, moments, boxAt, pathOf);
    for (size_t i = 1; i < places.size(); ++i) {
      const float overlap = clash(places[i], bestOverlap);
      if (overlap < bestOverlap) {
        bestOverlap = overlap;
        best = places[i];
        if (overlap <= 0.f) break;
      }
    }
  }
  if (onlyClear && bestOverlap > 0.f) return std::nullopt;
  _claims.push_back({Grow({best - half, best + half}, g * 0.5f), now, time, rise, ease});
  return best;
}

void Callouts::OnCreate() {
  _slots.assign(labels.size(), Slot{});
  for (const auto& h : labels)
    if (engine::TextLabel* label = h.Get()) label->Node().SetActive(false);
}

engine::TextLabel* Callouts::Show(const std::string& text, engine::Vec2 screenPoint, const CalloutStyle& style,
                                  const engine::SceneCamera* within, std::span<const engine::ScreenRect> avoid) {
  if (labels.empty()) return nullptr;
  if (_slots.size() != labels.size()) _slots.assign(labels.size(), Slot{});
  // A free label, else the one shown longest.
  size_t pick = 0;
  for (size_t i = 0; i < labels.size(); ++i) {
    const engine::TextLabel* l = labels[i].Get();
    if (l && !l->Node().ActiveSelf()) {
      pick = i;
      break;
    }
    if (_slots[i].shownAt < _slots[pick].shownAt) pick = i;
  }
  engine::TextLabel* label = labels[pick].Get();
  if (!label) return nullptr;
  Slot& slot = _slots[pick];
  slot.pop.Kill();
  slot.motion.Kill();
  slot.fade.Kill();
  engine::Scene& scene = GetScene();
  slot.shownAt = scene.Time().TimeSinceStart();

  engine::SceneNode& node = label->Node();
  const engine::Canvas* screen = canvas.Get();
  const float scale = screen ? screen->ScaleFactor() : 1.f;
  // Wholly in its view, however near its edge it is called, and clear of every other text
  // and of the bars; a text too long for its view is drawn smaller.
  float fontSize = style.size;
  if (screen) {
    engine::ScreenRect view{engine::Vec2(0.f), screen->ReferenceSize() * scale};
    if (within) view = {within->ViewportOrigin(), within->ViewportOrigin() + within->ViewportSize()};
    if (const engine::UIRect* road = roadView.Get(); road && within && within == engine::SceneCamera::Main(scene)) {
      const engine::ScreenRect r = road->GetScreenRect();
      view = {glm::max(view.min, r.min), glm::min(view.max, r.max)};
    }
    const float width = view.max.x - view.min.x;
    // The pop grows it a little past its size.
    engine::Vec2 half = TextHalf(text, fontSize) * style.pop * scale;
    if (half.x * 2.f > width && half.x > 0.f) {
      fontSize *= width / (half.x * 2.f);
      half *= width / (half.x * 2.f);
    }
    screenPoint = *Claim(screenPoint, half, style.rise * scale, style.time, view, engine::EaseKind::OutCubic, false, avoid);
  }
  label->SetText(text);
  label->fontSize = fontSize;
  label->color = style.color;
  node.SetActive(true);
  node.SetPosition(engine::Vec3(screenPoint, 0.f));
  node.SetLocalScale(engine::Vec3(0.f));

  auto& tweens = scene.Service<engine::TweenService>();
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
  slot.fade = tweens.Fade(*label, *label, 0.f, style.time * (1.f - style.hold)).SetDelay(style.time * style.hold);
  return label;
}

}  // namespace Plugins::Code::UI
