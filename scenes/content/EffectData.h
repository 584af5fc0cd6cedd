// A particle effect as data: where it sits and how its particles look and move. A file keeps
// its common effects as named presets; a use names one in `effect` and sets only what differs
// (the debris of a bumper in the bumper's colour). What neither sets keeps the engine's value.
//
//   "effects": [{"name": "Spark", "startColor": "#fff4a0", "burst": 14, "lifetime": 0.3}]
//   "targetPoints": [{"effect": "Spark", "position": [0.3, 0.55, -1.1]}]
#pragma once

#include "persistent_storage/Members.h"
#include "scenes/content/ContentValues.h"

#include <optional>
#include <string>

namespace scenes::content {

struct EffectData {
  std::string name;    // a preset's name; for a use, its node's name (default: the preset's)
  std::string effect;  // the preset this use starts from; empty: none
  std::optional<Xyz> position;
  Xyz rotation;  // particles leave along the node's up axis
  std::optional<Rgba> startColor;
  std::optional<Rgba> endColor;
  std::optional<float> startSize;
  std::optional<float> endSize;
  std::optional<float> lifetime;  // seconds each particle lives
  std::optional<float> speed;     // units per second at emission
  std::optional<float> spread;    // cone half-angle, degrees
  std::optional<Xyz> gravity;
  std::optional<float> rate;      // particles per second while playing (0: bursts only)
  std::optional<int32_t> burst;   // particles emitted at once by a play
  std::optional<bool> loop;       // keep emitting at `rate` until stopped

  static constexpr auto Members() {
    using PersistentStorage::Member;
    return PersistentStorage::MemberList(
        Member("name", &EffectData::name), Member("effect", &EffectData::effect),
        Member("position", &EffectData::position), Member("rotation", &EffectData::rotation),
        Member("startColor", &EffectData::startColor), Member("endColor", &EffectData::endColor),
        Member("startSize", &EffectData::startSize).Within(0, 100), Member("endSize", &EffectData::endSize).Within(0, 100),
        Member("lifetime", &EffectData::lifetime).Within(0, 60), Member("speed", &EffectData::speed).Within(0, 1000),
        Member("spread", &EffectData::spread).Within(0, 180), Member("gravity", &EffectData::gravity), Member("rate", &EffectData::rate).Within(0, 1000),
        Member("burst", &EffectData::burst).Within(0, 1000), Member("loop", &EffectData::loop));
  }
};

}  // namespace scenes::content
