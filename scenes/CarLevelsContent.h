// The car levels: one CarUpgradableMarker per car body, authored as children of the car's
// level node in level order (their sibling index is their level).
#pragma once

#include <span>

namespace engine {
class SceneNode;
}

namespace scenes {

// Level i shows bodies[i] (and hides bodies[i - 1]); its body's wheel points place the axles.
// Every body starts hidden: the car upgrade's start replays the levels up to the saved one.
void BuildCarLevelMarkers(engine::SceneNode& levels, std::span<engine::SceneNode* const> bodies);

}  // namespace scenes
