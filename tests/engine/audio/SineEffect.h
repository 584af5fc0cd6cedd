// An effect of one sine tone with a near-instant attack: the plainest sound a mix test can
// hear, loud where it sustains and quiet once it has decayed.
#pragma once

#include "engine/audio/SoundBank.h"

namespace audiotest {

inline engine::audio::EffectParams SineEffect(float frequency, float peak, float sustain, float decay) {
  engine::audio::ToneParams t;
  t.wave = engine::audio::Waveform::Sine;
  t.frequency = frequency;
  t.attack = 0.001f;
  t.sustain = sustain;
  t.decay = decay;
  engine::audio::EffectParams e;
  e.tones = {t};
  e.peak = peak;
  return e;
}

}  // namespace audiotest
