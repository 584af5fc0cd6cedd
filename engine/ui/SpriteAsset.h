// An authored image. Pictures are drawn procedurally by the renderer from a shape and a
// colour, so the game ships no image files.
#pragma once

#include "engine/core/Math.h"

#include <string>

namespace engine {

enum class SpriteKind {
  RoundedRect,  // panels, buttons, bars
  Circle,
  Hand,         // the tutorial's pointing hand
  Coin,
  Bolt,
  Gear,
  Cross,        // close buttons
  Star,
  Diamond,
  Hexagon,
  Triangle,
  Gun,          // a weapon seen from the side, muzzle to the right
  Car,          // a car seen from the side, facing right
};

struct SpriteAsset {
  std::string name;
  SpriteKind kind = SpriteKind::RoundedRect;
  Color color;              // multiplied with the image's colour
  float cornerRadius = 12;  // RoundedRect, in reference pixels
};

}  // namespace engine
