// The particles of a ParticleEffect at a moment, computed from the time since Play alone:
// each particle's direction, speed, size and lifetime come from a hash of the effect's seed
// and its index, so every frame (and every run) draws the same effect the same way.
#pragma once

#include "engine/core/Math.h"

#include <vector>

namespace engine {

class ParticleEffect;

struct Particle {
  Vec3 position{0.f};
  float size = 0.f;  // world units, diameter
  Color color;
};

class ParticleSampler {
 public:
  // Drawn at most per effect; a looping effect with a high rate is thinned to this.
  static constexpr int kMaxParticles = 400;

  // Appends the particles alive at game time `now` of `effect` emitted from `origin`, its
  // cone around `up`; `scale` multiplies sizes and speeds (the node's scale).
  static void Sample(const ParticleEffect& effect, double now, Vec3 origin, Quat rotation, float scale,
                     std::vector<Particle>& out);
};

}  // namespace engine
