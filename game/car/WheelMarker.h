// Marks a wheel node of the player's car and says on which side it sits: the wheels view
// spins every marked wheel, and the car upgrade moves each to its side's wheel point.
#pragma once

#include "engine/core/Component.h"

#include <cstdint>

namespace Plugins::Code {

class WheelMarker final : public engine::Component {
 public:
  enum class WheelOrder : int32_t { Left = 0, Right = 1 };

  WheelMarker() = default;
  explicit WheelMarker(WheelOrder order) : Order(order) {}

  WheelOrder Order = WheelOrder::Left;  // authored
};

}  // namespace Plugins::Code
