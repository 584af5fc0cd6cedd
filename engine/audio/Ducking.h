// How loud each part of the mix may be so that the sum never clips: effects that pile up (a
// burst of shots, a rain of coins) are turned down together just enough to fit under the
// headroom, and the music steps back while effects sound. The player works out the gains
// from what its voices can still reach (RenderedSound::PeakFrom) whenever a voice starts or
// ends, and GainRamp glides each voice to its gain so that no step in level clicks.
#pragma once

#include <cstddef>
#include <cstdint>

namespace engine::audio {

struct DuckingSettings {
  float headroom = 0.9f;           // the largest sum of the mix, of full scale
  float musicUnderEffects = 0.6f;  // the music's gain while any effect sounds
};

struct MixGains {
  float effects = 1.f;
  float music = 1.f;
};

// `effectPeaks`: the sum of the loudest samples the sounding effects can still reach;
// `musicPeak`: the music's loudest sample (0 when it is off). Effects are never turned up,
// and get the room the music leaves at its full level.
MixGains DuckingGains(float effectPeaks, float musicPeak, const DuckingSettings& settings = {});

// A gain that moves to its target at a bounded speed per sample frame: quick going down (the
// room is needed now), slow coming back (a swell, not a jump).
class GainRamp {
 public:
  explicit GainRamp(float start = 1.f) : current_(start) {}
  float Current() const { return current_; }
  void Jump(float gain) { current_ = gain; }
  // Scales `frames` frames of `channels` interleaved 16-bit samples, moving toward `target`
  // by at most `down` (falling) or `up` (rising) per frame.
  void Apply(int16_t* samples, size_t frames, int channels, float target, float down, float up);

 private:
  float current_;
};

}  // namespace engine::audio
