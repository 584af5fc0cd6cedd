/*
 * Gathers sprites and sampled particles into one list of camera-facing quads, sorts it by depth
 * along the view and feeds it to the shared batch. Sorting both kinds together lets smoke and
 * flashes overlap correctly. The item and particle lists are members, so their storage is reused
 * from frame to frame.
 */
#include "engine/render/SpritePass.h"

#include "engine/core/SceneNode.h"
#include "engine/render/QuadBatch.h"
#include "engine/render/ShaderSources.h"
#include "engine/view/ParticleEffect.h"
#include "engine/view/SpriteRenderer.h"

#include <algorithm>

namespace engine {

namespace {

int KindOf(SpriteShape shape) {
  switch (shape) {
    case SpriteShape::Disc: return shaders::kQuadSoftDisc;
    case SpriteShape::Star: return shaders::kQuadStar;
    case SpriteShape::Square: return shaders::kQuadRect;
  }
  return shaders::kQuadSoftDisc;
}

// Sparks and flashes start in a bright, saturated colour and add light; smoke, dust and
// exhaust puffs (greys and whites) cover what lies behind them instead, as added light
// would make a white puff glow like a lamp.
bool IsGlowing(const Color& c) {
  // Needs weighted brightness of 0.55 and a channel spread of 0.3. Yellow (1, 0.8, 0.2) has about
  // 0.79 and 0.8 and glows; white has spread 0 and does not.
  const float hi = std::max({c.r, c.g, c.b}), lo = std::min({c.r, c.g, c.b});
  return 0.299f * c.r + 0.587f * c.g + 0.114f * c.b >= 0.55f && hi - lo >= 0.3f;
}

}  // namespace

void SpritePass::Draw(const std::vector<const SpriteRenderer*>& sprites,
                      const std::vector<const ParticleEffect*>& effects, double now, const WorldView& view) {
  items_.clear();
  // Reset before the early return, so a frame without effects reports 0.
  particleCount_ = 0;
  for (const SpriteRenderer* s : sprites) {
    if (s->color.a <= 0.f) continue;
    const SceneNode& node = s->Node();
    const Vec3 scale = node.LossyScale();
    const Vec3 p = node.Position();
    // Absolute scale keeps a mirrored node from giving negative half sizes.
    items_.push_back({p, s->size * Vec2(std::abs(scale.x), std::abs(scale.y)) * 0.5f, s->color, KindOf(s->shape),
                      s->additive, glm::dot(p - view.cameraPos, view.cameraForward)});
  }
  for (const ParticleEffect* e : effects) {
    const SceneNode& node = e->Node();
    const Vec3 scale = node.LossyScale();
    // Particles have a single size, so an uneven scale is averaged: (1, 2, 3) gives 2.
    const float uniform = (std::abs(scale.x) + std::abs(scale.y) + std::abs(scale.z)) / 3.f;
    particles_.clear();
    ParticleSampler::Sample(*e, now, node.Position(), node.Rotation(), uniform, particles_);
    // Judged once from the start colour, so an effect keeps its blend while its particles fade.
    const bool additive = IsGlowing(e->startColor);
    for (const Particle& p : particles_)
      items_.push_back({p.position, Vec2(p.size * 0.5f), p.color, shaders::kQuadSoftDisc, additive,
                        glm::dot(p.position - view.cameraPos, view.cameraForward)});
    particleCount_ += static_cast<int>(particles_.size());
  }
  if (items_.empty()) return;
  // Alpha blending needs far items first; the stable sort keeps equal depths in list order, which
  // avoids flicker.
  std::stable_sort(items_.begin(), items_.end(), [](const Item& a, const Item& b) { return a.depth > b.depth; });

  const QuadPassParams params = QuadPassParams::InWorld(view.viewProj, view.cameraPos, view.fogRange);
  glEnable(GL_DEPTH_TEST);
  // Quads are hidden by the world but do not hide one another.
  glDepthMask(GL_FALSE);
  batch_.Begin(params);
  for (const Item& it : items_) {
    // Items level with or behind the camera are skipped, though particles there still count.
    if (it.depth <= 0.f) continue;
    const Vec3 r = view.cameraRight * it.half.x, u = view.cameraUp * it.half.y;
    const Vec3 corners[4] = {it.position - r - u, it.position + r - u, it.position + r + u, it.position - r + u};
    QuadStyle style;
    style.kind = it.kind;
    style.color = it.color;
    batch_.SetBlend(it.additive ? BlendMode::Additive : BlendMode::Alpha);
    batch_.Add(corners, it.half, style);
  }
  batch_.End();
}

}  // namespace engine
