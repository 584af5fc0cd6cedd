#include "scenes/CarLevelsContent.h"

#include "engine/core/SceneNode.h"
#include "game/upgrades/CarBodyMarker.h"
#include "game/upgrades/CarUpgradableMarker.h"

#include <stdexcept>
#include <string>

namespace scenes {

void BuildCarLevelMarkers(engine::SceneNode& levels, std::span<engine::SceneNode* const> bodies) {
  namespace Upgrades = Plugins::Code::User::Upgrades;
  for (size_t level = 0; level < bodies.size(); ++level) {
    engine::SceneNode* body = bodies[level];
    auto* bodyMarker = body ? body->GetComponent<Upgrades::CarBodyMarker>() : nullptr;
    if (!bodyMarker) throw std::runtime_error("car level " + std::to_string(level) + ": its body has no CarBodyMarker");
    engine::SceneNode& node = levels.CreateChild("Level" + std::to_string(level + 1));
    auto& marker = node.AddComponent<Upgrades::CarUpgradableMarker>();
    marker.TurnOn.emplace_back(body);
    if (level > 0) marker.TurnOff.emplace_back(bodies[level - 1]);
    marker.CarBodyMarker = bodyMarker;
  }
}

}  // namespace scenes
