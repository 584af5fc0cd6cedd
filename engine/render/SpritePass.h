// Draws camera-facing sprites (flashes, sparks) and the particles of playing effects, far
// first, each with its blend: additive sprites brighten what lies behind them.
#pragma once

#include "engine/render/MeshPass.h"
#include "engine/render/ParticleSampler.h"

#include <vector>

namespace engine {

class ParticleEffect;
class QuadBatch;
class SpriteRenderer;

class SpritePass {
 public:
  explicit SpritePass(QuadBatch& batch) : batch_(batch) {}

  void Draw(const std::vector<const SpriteRenderer*>& sprites, const std::vector<const ParticleEffect*>& effects,
            double now, const WorldView& view);
  int ParticleCount() const { return particleCount_; }

 private:
  struct Item {
    Vec3 position;
    Vec2 half;
    Color color;
    int kind;
    bool additive;
    float depth;
  };
  QuadBatch& batch_;
  std::vector<Item> items_;
  std::vector<Particle> particles_;
  int particleCount_ = 0;
};

}  // namespace engine
