// The two authored templates of the workshop: the detail that stands on the board (the model
// of the level it shows, a level label, a collider to pick it up) and the box panel's entry (a
// button with the level's picture and label).
#pragma once

#include "engine/di/ObjectTemplate.h"
#include "engine/ui/SpriteAsset.h"
#include "scenes/EffectsConfig.h"
#include "scenes/content/DetailsData.h"

#include <vector>

namespace scenes {

// One entry per level of `details`, in level order, the piece building the model of its own
// level from them when it is given its level; with the level on a `badge`. The templates
// keep references: the data must outlive them (the scene's configuration does).
engine::ObjectTemplate MakeDetailTemplate(const content::DetailsData& details, const LevelBadgeLook& badge);
// One picture per level, `pictures[level]`.
engine::ObjectTemplate MakeDetailEntryTemplate(const std::vector<engine::SpriteAsset>& pictures);

}  // namespace scenes
