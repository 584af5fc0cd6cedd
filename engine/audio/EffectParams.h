// A sound effect as numbers: its tones, mixed, then scaled so that its loudest sample
// reaches `peak`. Peak scaling keeps every effect's level where the designer puts it,
// whatever the tones add up to, and never above full scale.
#pragma once

#include "engine/audio/ToneParams.h"

#include <string>
#include <vector>

namespace engine::audio {

struct EffectParams {
  std::vector<ToneParams> tones;
  float peak = 0.5f;  // 0..1 of full scale
};

// Why these numbers cannot make a sound (a negative time, a frequency out of range, no
// tones...), or empty when they can.
std::string CheckEffect(const EffectParams& effect);
std::string CheckTone(const ToneParams& tone);

}  // namespace engine::audio
