// Texts that pop up on the screen and go (a kill's reward, a level reached, a price paid),
// drawn from a few labels made once and reused: a new callout takes a free label, or the one
// shown longest.
//
// It is also the one place that decides where a passing text goes, so that no two overlap:
// every text (these callouts, the money pop-ups) claims the box it sweeps from where it
// starts to where it ends, for as long as it is up, and a new one takes the nearest place
// whose box meets no claim and nothing kept clear: the enemies' hit-point bars, and whatever
// else registers a box (a banner).
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"

#include "engine/ui/UIRect.h"

#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace engine {
class Canvas;
class Scene;
class SceneCamera;
class TextLabel;
}  // namespace engine

namespace Plugins::Code::Levels {
class Road;
}

namespace Plugins::Code::UI {

struct CalloutStyle {
  float size = 56.f;
  engine::Color color{1.f, 1.f, 1.f, 1.f};
  float rise = 70.f;  // reference pixels over its time (below 0: it sinks)
  float time = 0.9f;
  float pop = 1.25f;
  float hold = 0.5f;  // the share of its time it stays fully seen before it fades
};

class Callouts : public engine::Component {
 public:
  // Authored: the labels to reuse, on `canvas`.
  engine::Handle<engine::Canvas> canvas;
  std::vector<engine::Handle<engine::TextLabel>> labels;
  // The enemies, whose hit-point bars no text covers.
  engine::Handle<Levels::Road> road;
  // The road's view on screen (the tap area): a callout of something on the road stays in it.
  engine::Handle<engine::UIRect> roadView;
  // The least room between two texts, and between a text and a box kept clear, reference pixels.
  float gap = 8.f;

  // Shows `text` centred on `screenPoint` (pixels); the label it uses, or null. A callout of
  // something in the world stays across the view of `within` (the camera showing it: on a
  // landscape screen the road's half), else across the screen; a text too long for that is
  // drawn smaller. It also keeps off `avoid` (pixels) all the way along its rise: what only
  // this text must not cover (the level badges of the board's cells, for a merge's level).
  engine::TextLabel* Show(const std::string& text, engine::Vec2 screenPoint, const CalloutStyle& style,
                          const engine::SceneCamera* within = nullptr, std::span<const engine::ScreenRect> avoid = {});

  // Claims the place nearest `want` (pixels, a text's centre) for a text of half size `half`
  // that rises by `rise` over `time` seconds, inside `within`, and returns its centre. When no
  // place is clear (a screen full of texts) the one overlapping least.
  // `ease` is the rise's: a place is taken when the two texts would meet at any moment while
  // both are up.
  engine::Vec2 Claim(engine::Vec2 want, engine::Vec2 half, float rise, float time, const engine::ScreenRect& within,
                     engine::EaseKind ease = engine::EaseKind::OutCubic);
  // The same, but only a clear place: none (and nothing claimed) when every place meets another.
  // `avoid`: boxes kept clear for this text alone, as the bars are for every text.
  std::optional<engine::Vec2> Claim(engine::Vec2 want, engine::Vec2 half, float rise, float time,
                                    const engine::ScreenRect& within, engine::EaseKind ease, bool onlyClear,
                                    std::span<const engine::ScreenRect> avoid = {});
  // Claims `box` as it is for `time` seconds (coins in flight, say): later texts keep off it.
  void Reserve(const engine::ScreenRect& box, float time);
  // A box no text may cover while `rect` returns one (a celebration's banner, say).
  void KeepClear(std::function<std::optional<engine::ScreenRect>()> rect);
  // What texts keep clear of now: the hit-point bars and the registered boxes.
  std::vector<engine::ScreenRect> KeptClear() const;
  // The boxes claimed by texts still up (tests, and views that place their own).
  std::vector<engine::ScreenRect> Claimed() const;
  // The screen box (pixels) of a flat rect in the world: its centre and the half vectors
  // along its width and height, seen through the camera showing it; none when no camera
  // shows it or a corner is behind the camera.
  static std::optional<engine::ScreenRect> WorldBox(engine::Scene& scene, engine::Vec3 centre, engine::Vec3 halfRight,
                                                    engine::Vec3 halfUp);
  // Half the box of `text` at `fontSize` pixels (bold letters are about 0.62 of the size wide).
  static engine::Vec2 TextHalf(const std::string& text, float fontSize);

  void OnCreate() override;

 private:
  struct Claimed_ {
    engine::ScreenRect box;  // where it starts
    double start = 0.0;
    float time = 0.f;
    float rise = 0.f;
    engine::EaseKind ease = engine::EaseKind::Linear;
    double Until() const { return start + static_cast<double>(time); }
    engine::ScreenRect At(double when) const;
  };
  std::vector<Claimed_> _claims;
  std::vector<std::function<std::optional<engine::ScreenRect>()>> _keepClear;

  struct Slot {
    engine::TweenHandle pop, motion, fade;
    double shownAt = -1.0;
  };
  std::vector<Slot> _slots;
};

}  // namespace Plugins::Code::UI
