// The numbers of one synthesised tone: an oscillator with a pitch that can slide, wobble and
// jump, an attack-sustain-decay envelope, and a low-pass and high-pass filter. A sound effect
// layers one or more of these (EffectParams); an instrument of the music is one of them.
// Times are seconds, frequencies hertz, pitch changes octaves or semitones as named.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace engine::audio {

enum class Waveform {
  Square,    // bright, hollow; `duty` sets its width
  Saw,       // buzzy, rich
  Triangle,  // soft, flute-like
  Sine,      // pure
  Noise,     // hiss and crash; `frequency` is how often a new random value is drawn
};

std::string_view WaveformName(Waveform wave);
std::optional<Waveform> WaveformFromName(std::string_view name);

struct ToneParams {
  Waveform wave = Waveform::Square;
  float delay = 0.f;  // when the tone starts inside its effect

  // Envelope: up over attack, held (a punch starts it louder) over sustain, down over decay.
  float attack = 0.005f;
  float sustain = 0.1f;
  float decay = 0.1f;
  float punch = 0.f;  // 0..1: extra level at the start of the sustain, gone by its end

  // Pitch.
  float frequency = 440.f;
  float slide = 0.f;           // octaves per second (negative: falling)
  float slideChange = 0.f;     // octaves per second, per second: the slide itself speeds up
  float minFrequency = 20.f;   // a falling slide stops here
  float maxFrequency = 16000.f;  // a rising slide stops here
  float vibratoDepth = 0.f;    // semitones
  float vibratoRate = 0.f;     // per second
  float jump = 0.f;            // semitones added once, `jumpTime` after the start (a coin's second note)
  float jumpTime = 0.f;        // 0: no jump
  float repeatTime = 0.f;      // the pitch (slide, jump) starts over every this many seconds; 0: never

  // Square width (fraction of the period that is high) and how fast it changes.
  float duty = 0.5f;
  float dutySweep = 0.f;  // per second

  // Filters; a cutoff of 0 leaves the filter out.
  float lowPass = 0.f;
  float lowPassSweep = 0.f;  // octaves per second
  float resonance = 0.f;     // 0..0.9: a peak at the low-pass cutoff
  float highPass = 0.f;

  float gain = 1.f;     // level of this tone among the others of its effect
  uint32_t seed = 1;    // noise: the same hiss at every start-up
};

}  // namespace engine::audio
