// Turns tone and effect numbers into mono float samples in [-1, 1]. Pure computation, no
// device: the window program plays what this makes, the tests measure it.
//
// Every rendered effect starts and ends at silence (the envelope opens and closes over at
// least a millisecond, so there is no click at either end), carries no DC offset (the
// oscillators are centred and a gentle high-pass takes out what remains), and peaks at
// exactly its `peak`.
#pragma once

#include "engine/audio/EffectParams.h"

#include <cstddef>
#include <vector>

namespace engine::audio {

// Seconds from the start of the tone's effect to the end of its decay.
float ToneEnd(const ToneParams& tone);
float EffectLength(const EffectParams& effect);

// Adds `tone` into out[0, count), its first sample at out[0] (the delay is the caller's).
void AddTone(const ToneParams& tone, int sampleRate, float* out, size_t count);

std::vector<float> RenderEffect(const EffectParams& effect, int sampleRate);

// Scales `samples` so their largest magnitude is `peak` (silence stays silence).
void ScaleToPeak(std::vector<float>& samples, float peak);
// A high-pass at about 20 Hz: takes out the offset without touching what is heard.
void RemoveDc(std::vector<float>& samples, int sampleRate);

// The samples played `semitones` higher (lower when negative), by resampling: shorter and
// higher together, as a tape played faster. 0 gives an exact copy.
std::vector<float> Repitch(const std::vector<float>& samples, float semitones);

}  // namespace engine::audio
