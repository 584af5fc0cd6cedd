// The car levels: one CarUpgradableMarker per authored stage, as children of the car's level
// node in level order (their sibling index is their level).
#pragma once

#include "scenes/content/CarData.h"

#include <map>
#include <string>
#include <vector>

namespace engine {
class SceneNode;
}

namespace scenes {

// Stage i shows the bodies it turns on and hides those it turns off; its body's wheel points
// place the axles. Every listed body starts hidden: the car upgrade's start replays the
// stages up to the saved level.
void BuildCarLevelMarkers(engine::SceneNode& levels, const std::vector<content::CarStageData>& stages,
                          const std::map<std::string, engine::SceneNode*>& bodies);

}  // namespace scenes
