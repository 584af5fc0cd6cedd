#include "engine/audio/Ducking.h"

#include <algorithm>
#include <cmath>

namespace engine::audio {

MixGains DuckingGains(float effectPeaks, float musicPeak, const DuckingSettings& settings) {
  MixGains gains;
  if (effectPeaks <= 0.f) return gains;
  gains.music = settings.musicUnderEffects;
  // The music's own level is left out of the room even while it steps back: it glides down
  // more slowly than a burst arrives.
  const float room = std::max(0.f, settings.headroom - musicPeak);
  if (effectPeaks > room) gains.effects = room / effectPeaks;
  return gains;
}

void GainRamp::Apply(int16_t* samples, size_t frames, int channels, float target, float down, float up) {
  for (size_t f = 0; f < frames; ++f) {
    if (current_ > target)
      current_ = std::max(target, current_ - down);
    else if (current_ < target)
      current_ = std::min(target, current_ + up);
    for (int c = 0; c < channels; ++c) {
      int16_t& s = samples[f * static_cast<size_t>(channels) + static_cast<size_t>(c)];
      s = static_cast<int16_t>(std::lround(std::clamp(static_cast<float>(s) * current_, -32768.f, 32767.f)));
    }
  }
}

}  // namespace engine::audio
