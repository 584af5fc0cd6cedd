/*
 * Builds scene nodes from parts, effects and colliders. BuildParts and BuildPart call each other
 * to turn nested groups into nested nodes, handing the colour down as they go. BuildEffect fills a
 * particle component value by value from the effect's own data or its preset.
 */
#include "scenes/content/ModelBuilder.h"

#include "engine/core/SceneNode.h"
#include "engine/physics/Collider.h"
#include "engine/view/MeshRenderer.h"
#include "engine/view/ParticleEffect.h"
#include "persistent_storage/JsonCodec.h"

#include <string>

namespace scenes::content {
namespace {

std::string BaseName(const PartData& part) {
  if (!part.name.empty()) return part.name;
  return part.shape ? std::string(PersistentStorage::EnumNames<engine::MeshShape>::Name(*part.shape)) : "Group";
}

// A colour set on a group replaces the inherited one for everything below it, until a part sets
// its own.
void BuildPart(engine::SceneNode& parent, const PartData& part, engine::Color inherited) {
  const engine::Color color = part.color ? engine::Color(*part.color) : inherited;
  const int copies = part.repeat ? part.repeat->count : 1;
  const engine::Quat step = part.repeat ? engine::EulerToQuat(part.repeat->rotation) : engine::QuatIdentity();
  const std::string name = BaseName(part);
  engine::Vec3 position = part.position;
  engine::Quat rotation = engine::EulerToQuat(part.rotation);
  for (int k = 0; k < copies; ++k) {
    // Copies are numbered from 0, as in "Tooth0" and "Tooth1"; a part built once keeps its plain
    // name, even with a `repeat` whose count is 1.
    engine::SceneNode& node = parent.CreateChild(copies > 1 ? name + std::to_string(k) : name);
    node.SetLocalPosition(position);
    // The first copy takes the authored angles as they are; the others the turned rotation.
    if (k == 0)
      node.SetLocalEulerAngles(part.rotation);
    else
      node.SetLocalRotation(rotation);
    node.SetLocalScale(part.size);
    if (part.shape) {
      auto& mesh = node.AddComponent<engine::MeshRenderer>(*part.shape, color);
      mesh.unlit = part.unlit;
    } else {
      BuildParts(node, part.parts, color);
    }
    if (part.repeat) {
      // The turn applies to the whole previous position, earlier moves included. From [1, 0, 0],
      // with a move of [0, 0, 2] and a half turn about y, the second copy lands at [-1, 0, 2] and
      // the third back at [1, 0, 0].
      position = engine::Vec3(part.repeat->position) + step * position;
      // Multiplying from the left turns the copy about the parent's axes, not its own.
      rotation = step * rotation;
    }
  }
}

// The result points into `presets` and is valid only as long as that vector is unchanged. Null
// means that no preset applies.
const EffectData* Preset(const EffectData& use, const std::vector<EffectData>& presets) {
  if (use.effect.empty()) return nullptr;
  for (const EffectData& p : presets)
    if (p.name == use.effect) return &p;
  return nullptr;
}

// Tests whether a value is present, not what it is: an own `burst` of 0 or `loop` of false still
// overrides the preset. With neither set, the target keeps the component's default.
template <class T, class V>
void Apply(const std::optional<T>& own, const std::optional<T>* preset, V& target) {
  if (own)
    target = V(*own);
  else if (preset && *preset)
    target = V(**preset);
}

}  // namespace

void BuildParts(engine::SceneNode& parent, const std::vector<PartData>& parts, engine::Color color) {
  for (const PartData& part : parts) BuildPart(parent, part, color);
}

engine::ParticleEffect& BuildEffect(engine::SceneNode& parent, const EffectData& use,
                                    const std::vector<EffectData>& presets, engine::Vec3 at) {
  const EffectData* preset = Preset(use, presets);
  engine::SceneNode& node = parent.CreateChild(!use.name.empty() ? use.name : preset ? preset->name : "Effect");
  // Place and turn come from the use alone; a preset's position and rotation are not consulted.
  node.SetLocalPosition(use.position ? engine::Vec3(*use.position) : at);
  if (use.rotation != engine::Vec3(0.f)) node.SetLocalEulerAngles(use.rotation);
  auto& fx = node.AddComponent<engine::ParticleEffect>();
  // Gives the address of the preset's optional for a member, or null without a preset, which Apply
  // accepts.
  auto from = [&](auto member) { return preset ? &(preset->*member) : nullptr; };
  Apply(use.startColor, from(&EffectData::startColor), fx.startColor);
  Apply(use.endColor, from(&EffectData::endColor), fx.endColor);
  Apply(use.startSize, from(&EffectData::startSize), fx.startSize);
  Apply(use.endSize, from(&EffectData::endSize), fx.endSize);
  Apply(use.lifetime, from(&EffectData::lifetime), fx.lifetime);
  Apply(use.speed, from(&EffectData::speed), fx.speed);
  Apply(use.spread, from(&EffectData::spread), fx.spread);
  Apply(use.gravity, from(&EffectData::gravity), fx.gravity);
  Apply(use.rate, from(&EffectData::rate), fx.rate);
  Apply(use.burst, from(&EffectData::burst), fx.burst);
  Apply(use.loop, from(&EffectData::loop), fx.loop);
  return fx;
}

engine::BoxCollider& AddBoxCollider(engine::SceneNode& node, const ColliderData& collider) {
  auto& box = node.AddComponent<engine::BoxCollider>(collider.size);
  box.center = collider.center;
  return box;
}

}  // namespace scenes::content
