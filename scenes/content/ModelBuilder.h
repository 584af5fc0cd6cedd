// Turns content data into scene nodes: models of parts, particle effects, box colliders.
#pragma once

#include "engine/core/Math.h"
#include "scenes/content/EffectData.h"
#include "scenes/content/PartData.h"

#include <string_view>
#include <vector>

namespace engine {
class BoxCollider;
class ParticleEffect;
class SceneNode;
}  // namespace engine

namespace scenes::content {

// Builds every part (and its copies) as children of `parent`, in list order; parts without a
// colour take `color`.
void BuildParts(engine::SceneNode& parent, const std::vector<PartData>& parts, engine::Color color);

// One node under `parent` carrying the effect of `use`: its own values over its preset's (from
// `presets`, which the file's checks have matched), at `use.position` or else `at`.
engine::ParticleEffect& BuildEffect(engine::SceneNode& parent, const EffectData& use,
                                    const std::vector<EffectData>& presets, engine::Vec3 at = engine::Vec3(0.f));

engine::BoxCollider& AddBoxCollider(engine::SceneNode& node, const ColliderData& collider);

}  // namespace scenes::content
