// Texts that pop up on the screen and go (a kill's reward, a level reached, a price paid),
// drawn from a few labels made once and reused: a new callout takes a free label, or the one
// shown longest.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/tween/Tween.h"

#include <string>
#include <vector>

namespace engine {
class Canvas;
class SceneCamera;
class TextLabel;
}  // namespace engine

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

  // Shows `text` centred on `screenPoint` (pixels); the label it uses, or null. A callout of
  // something in the world stays across the view of `within` (the camera showing it: on a
  // landscape screen the road's half), else across the screen; a text too long for that is
  // drawn smaller.
  engine::TextLabel* Show(const std::string& text, engine::Vec2 screenPoint, const CalloutStyle& style,
                          const engine::SceneCamera* within = nullptr);

  void OnCreate() override;

 private:
  struct Slot {
    engine::TweenHandle pop, motion, fade;
    double shownAt = -1.0;
  };
  std::vector<Slot> _slots;
};

}  // namespace Plugins::Code::UI
