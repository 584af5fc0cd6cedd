// Something new to see in every round: from round 2 on the car wears the round's paint (one
// per round from the layout's list, starting again past its end) on every part that takes its
// body's colour; round 1 keeps the factory colours.
#pragma once

#include "engine/core/Math.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <vector>

namespace engine {
class InjectionContainer;
class MeshRenderer;
class SceneNode;
}  // namespace engine
namespace Plugins::Code::User {
class PlayerDataHolder;
}

namespace Plugins::Code::UI {

class CarPaintView : public engine::Component {
 public:
  struct Body {
    engine::Handle<engine::SceneNode> node;
    engine::Color factory;  // the body's own colour, as its parts without one took it
  };

  // Authored.
  std::vector<Body> bodies;
  std::vector<engine::Color> paints;  // round 2, 3, ...

  // The paint of `round`, or nothing for round 1 or without paints.
  const engine::Color* PaintOf(int round) const;
  // Paints the car for the record's round.
  void Apply();

  void Inject(engine::InjectionContainer& c) override;
  void OnStart() override;

 private:
  struct Painted {
    engine::Handle<engine::MeshRenderer> renderer;
    engine::Color factory;
  };
  void Collect(engine::SceneNode& node, const engine::Color& factory);

  engine::Handle<User::PlayerDataHolder> playerDataHolder;
  std::vector<Painted> _painted;
};

}  // namespace Plugins::Code::UI
