// A set of physics layers (0..31) that a ray cast is tested against.
#pragma once

#include <cstdint>
#include <initializer_list>

namespace engine {

struct PhysicsLayerMask {
  uint32_t bits = 0;

  constexpr PhysicsLayerMask() = default;
  constexpr explicit PhysicsLayerMask(uint32_t value) : bits(value) {}
  static constexpr PhysicsLayerMask Of(std::initializer_list<int> layers) {
    uint32_t b = 0;
    for (int l : layers) b |= (1u << l);
    return PhysicsLayerMask(b);
  }
  static constexpr PhysicsLayerMask All() { return PhysicsLayerMask(0xffffffffu); }
  constexpr bool Contains(int layer) const { return layer >= 0 && layer < 32 && (bits & (1u << layer)) != 0; }
  friend constexpr bool operator==(PhysicsLayerMask, PhysicsLayerMask) = default;
};

}  // namespace engine
