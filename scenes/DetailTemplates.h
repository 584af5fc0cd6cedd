// The two authored templates of the workshop: the detail that stands on the board (one mesh
// per level, a level label, a collider to pick it up) and the box panel's entry (a button
// with the level's picture and label).
#pragma once

#include "engine/di/ObjectTemplate.h"

namespace engine {
struct SpriteAsset;
}

namespace scenes {

engine::ObjectTemplate MakeDetailTemplate();
engine::ObjectTemplate MakeDetailEntryTemplate();
// The picture of a detail level in the box panel; null above the highest level.
const engine::SpriteAsset* DetailSprite(int level);

}  // namespace scenes
