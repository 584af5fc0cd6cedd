// The box panel's card fits what it holds: as tall as its title and the rows of entries it
// shows (one row at least: an empty box still has its close button), never the full sheet of
// a dozen around three. The card grows and shrinks from its top edge, so the title, the close
// button and the entries keep the places the screen layout gives them (and the tutorial's
// points on the panel stay on them). When the box keeps more than the card shows, a line
// beside the title says how many more wait ("+5 more"), so that a full card is not taken
// for the whole box.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

#include <cstddef>
#include <string>

namespace engine {
class TextLabel;
class UIRect;
}  // namespace engine
namespace Plugins::Code::UI {
class DetailBoxView;
}

namespace scenes {

class BoxPanelFit : public engine::Component {
 public:
  // Authored.
  engine::Handle<engine::UIRect> card;  // the visible card, a child of the panel
  engine::Handle<Plugins::Code::UI::DetailBoxView> view;
  engine::Vec2 panelSize{0.f};  // the panel's full size (room for every row)
  int columns = 4;
  int rows = 3;
  float rowPitch = 100.f;
  float header = 76.f;   // title above the first row, reference pixels
  float padding = 20.f;  // below the last row
  engine::Handle<engine::TextLabel> more;  // shown only while some wait
  std::string moreText = "+{0} more";

  // The card's height for `entries` shown.
  float CardHeight(size_t entries) const;
  void OnUpdate(float deltaTime) override;

 private:
  size_t _fitted = static_cast<size_t>(-1);
  size_t _waiting = static_cast<size_t>(-1);
};

}  // namespace scenes
