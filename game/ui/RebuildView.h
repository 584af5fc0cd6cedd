// The rebuild loop on screen: once the workshop is complete a REBUILD button covers the buy
// button and says what the next round brings (its number and boost). A rebuild gives up the
// whole workshop, and the button stands where BUY was pressed a moment ago: the first press
// asks again ("tap again"), a second one within confirmSeconds is forwarded to Merge::Rebuild.
// From round 2 on a badge in the top bar says the round.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameEvent.h"
#include "engine/core/Object.h"

#include <string>

namespace engine {
class InjectionContainer;
class SceneNode;
class TextLabel;
class UIButton;
}  // namespace engine
namespace Plugins::Code::Merge {
class Rebuild;
}

namespace Plugins::Code::UI {

class RebuildView : public engine::Component {
 public:
  // Authored.
  engine::Handle<engine::UIButton> button;
  engine::Handle<engine::TextLabel> text;        // what the next round brings
  engine::Handle<engine::SceneNode> roundBadge;  // shown from round 2 on
  engine::Handle<engine::TextLabel> roundText;
  std::string buttonFormat = "round {0}: x{1} money, x{2} fire";
  std::string roundFormat = "ROUND {0}";
  std::string confirmText = "tap again to start round {0}";
  float confirmSeconds = 3.f;

  // A first press asked, and the second one would rebuild.
  bool IsAsking() const { return _asking; }

  bool IsOffered() const;
  // Raised after a press started the next round.
  engine::GameEvent<> OnRebuildPressed;

  void Inject(engine::InjectionContainer& c) override;
  void OnCreate() override;
  void OnStart() override;
  void OnUpdate(float deltaTime) override;

 private:
  void Refresh();
  void Pressed();

  engine::Handle<Merge::Rebuild> rebuild;
  bool _asking = false;
  float _askLeft = 0.f;
};

// A boost factor as the screens write it: 1.5, 2, 1.25.
std::string BoostText(float factor);

}  // namespace Plugins::Code::UI
