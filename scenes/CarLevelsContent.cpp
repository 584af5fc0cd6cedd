/*
 * Turns the authored car stages into marker nodes, looking up each body name in the caller's map.
 * It only wires references: no body is shown or hidden here.
 */
#include "scenes/CarLevelsContent.h"

#include "engine/core/SceneNode.h"
#include "game/car/CarBodyMarker.h"
#include "game/upgrades/CarUpgradableMarker.h"

#include <stdexcept>

namespace scenes {

void BuildCarLevelMarkers(engine::SceneNode& levels, const std::vector<content::CarStageData>& stages,
                          const std::map<std::string, engine::SceneNode*>& bodies) {
  namespace Upgrades = Plugins::Code::User::Upgrades;
  // The content checks resolve every name before anything is built; a miss here is a fault
  // of the caller.
  auto body = [&](const std::string& name) -> engine::SceneNode& {
    const auto it = bodies.find(name);
    // A name mapped to a null node counts as unknown too, so the reference returned is always to a
    // node.
    if (it == bodies.end() || !it->second) throw std::logic_error("car stage names an unknown body '" + name + "'");
    return *it->second;
  };
  for (size_t level = 0; level < stages.size(); ++level) {
    const content::CarStageData& stage = stages[level];
    // The stage's own body is checked before its node is created; the turn-on and turn-off names
    // are looked up after that.
    auto* bodyMarker = body(stage.body).GetComponent<Upgrades::CarBodyMarker>();
    if (!bodyMarker) throw std::logic_error("car stage " + std::to_string(level) + ": its body has no CarBodyMarker");
    // Node names count from 1 while levels count from 0: the first stage is "Level1".
    engine::SceneNode& node = levels.CreateChild("Level" + std::to_string(level + 1));
    auto& marker = node.AddComponent<Upgrades::CarUpgradableMarker>();
    for (const std::string& name : stage.turnOn) marker.TurnOn.emplace_back(&body(name));
    for (const std::string& name : stage.turnOff) marker.TurnOff.emplace_back(&body(name));
    marker.CarBodyMarker = bodyMarker;
  }
}

}  // namespace scenes
