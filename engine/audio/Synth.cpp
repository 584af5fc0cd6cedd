#include "engine/audio/Synth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine::audio {
namespace {

// Pitch, width and filter settings change per block of samples, not per sample: they move
// slowly next to the waveform, and the block keeps the powers and tangents out of the loop.
constexpr int kBlock = 32;
// The shortest envelope edges: anything quicker is heard as a click.
constexpr float kMinAttack = 0.001f;
constexpr float kMinDecay = 0.002f;

// sin(2 pi p) for p in [0, 1), within about 0.001: a parabola with one correction step.
float Sine(float p) {
  const float x = (p < 0.5f ? p : p - 1.f) * 2.f * std::numbers::pi_v<float>;  // [-pi, pi)
  constexpr float B = 4.f / std::numbers::pi_v<float>;
  constexpr float C = -4.f / (std::numbers::pi_v<float> * std::numbers::pi_v<float>);
  const float y = B * x + C * x * std::fabs(x);
  return 0.225f * (y * std::fabs(y) - y) + y;
}

// Band-limiting correction at a waveform's jump (phase t, step dt): removes most aliasing of
// the square and the saw at high pitches for the price of two multiplications.
float PolyBlep(float t, float dt) {
  if (t < dt) {
    t /= dt;
    return t + t - t * t - 1.f;
  }
  if (t > 1.f - dt) {
    t = (t - 1.f) / dt;
    return t * t + t + t + 1.f;
  }
  return 0.f;
}

struct NoiseSource {
  uint32_t state;
  explicit NoiseSource(uint32_t seed) : state(seed ? seed : 0x9e3779b9u) {}
  float Next() {  // xorshift32, uniform in [-1, 1)
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return static_cast<float>(state >> 8) * (2.f / 16777216.f) - 1.f;
  }
};

float Envelope(const ToneParams& tone, float attack, float decay, float t) {
  if (t < attack) return t / attack;
  t -= attack;
  if (t < tone.sustain) return 1.f + tone.punch * (1.f - t / tone.sustain);
  t -= tone.sustain;
  if (t < decay) return 1.f - t / decay;
  return 0.f;
}

float Frequency(const ToneParams& tone, float t) {
  float cycle = t;
  if (tone.repeatTime > 0.f) cycle = std::fmod(t, tone.repeatTime);
  float octaves = tone.slide * cycle + 0.5f * tone.slideChange * cycle * cycle;
  float semitones = 0.f;
  if (tone.jumpTime > 0.f && cycle >= tone.jumpTime) semitones += tone.jump;
  if (tone.vibratoDepth != 0.f && tone.vibratoRate > 0.f) {
    const float p = tone.vibratoRate * t;
    semitones += tone.vibratoDepth * Sine(p - std::floor(p));
  }
  const float f = tone.frequency * std::exp2(octaves + semitones / 12.f);
  return std::clamp(f, tone.minFrequency, tone.maxFrequency);
}

}  // namespace

float ToneEnd(const ToneParams& tone) {
  return tone.delay + std::max(tone.attack, kMinAttack) + tone.sustain + std::max(tone.decay, kMinDecay);
}

float EffectLength(const EffectParams& effect) {
  float end = 0.f;
  for (const ToneParams& tone : effect.tones) end = std::max(end, ToneEnd(tone));
  return end;
}

namespace {

// The per-block settings of the sample loop.
struct Block {
  float dt;                  // phase step
  float duty;
  float a1, a2, a3;          // low-pass coefficients (unused without the low-pass)
  float envelope, envelopeStep;
};

// Everything a tone carries from block to block.
struct ToneState {
  float phase = 0.f;
  float noiseValue = 0.f;
  float ic1 = 0.f, ic2 = 0.f;      // low-pass: a state-variable filter in trapezoidal form
  float hpIn = 0.f, hpOut = 0.f;   // high-pass: one pole
};

// The waveform is a template argument so the sample loop carries no switch.
template <Waveform W>
void RenderBlock(const Block& b, ToneState& st, NoiseSource& noise, bool lowPass, float hpCoefficient, float gain,
                 float* out, size_t count) {
  float envelope = b.envelope;
  for (size_t i = 0; i < count; ++i) {
    float v;
    if constexpr (W == Waveform::Square) {
      v = (st.phase < b.duty ? 1.f : -1.f) + PolyBlep(st.phase, b.dt);
      float down = st.phase + 1.f - b.duty;
      if (down >= 1.f) down -= 1.f;
      v -= PolyBlep(down, b.dt);
      v -= 2.f * b.duty - 1.f;  // centred: a narrow pulse carries no offset
    } else if constexpr (W == Waveform::Saw) {
      v = 2.f * st.phase - 1.f - PolyBlep(st.phase, b.dt);
    } else if constexpr (W == Waveform::Triangle) {
      v = 1.f - 4.f * std::fabs(st.phase - 0.5f);
    } else if constexpr (W == Waveform::Sine) {
      v = Sine(st.phase);
    } else {
      v = st.noiseValue;
    }
    st.phase += b.dt;
    if (st.phase >= 1.f) {
      st.phase -= std::floor(st.phase);
      if constexpr (W == Waveform::Noise) st.noiseValue = noise.Next();
    }
    if (lowPass) {
      const float v3 = v - st.ic2;
      const float v1 = b.a1 * st.ic1 + b.a2 * v3;
      const float v2 = st.ic2 + b.a2 * st.ic1 + b.a3 * v3;
      st.ic1 = 2.f * v1 - st.ic1;
      st.ic2 = 2.f * v2 - st.ic2;
      v = v2;
    }
    if (hpCoefficient > 0.f) {
      st.hpOut = hpCoefficient * (st.hpOut + v - st.hpIn);
      st.hpIn = v;
      v = st.hpOut;
    }
    out[i] += v * gain * envelope;
    envelope += b.envelopeStep;
  }
}

using BlockRenderer = void (*)(const Block&, ToneState&, NoiseSource&, bool, float, float, float*, size_t);

BlockRenderer RendererOf(Waveform wave) {
  switch (wave) {
    case Waveform::Square: return RenderBlock<Waveform::Square>;
    case Waveform::Saw: return RenderBlock<Waveform::Saw>;
    case Waveform::Triangle: return RenderBlock<Waveform::Triangle>;
    case Waveform::Sine: return RenderBlock<Waveform::Sine>;
    case Waveform::Noise: break;
  }
  return RenderBlock<Waveform::Noise>;
}

}  // namespace

void AddTone(const ToneParams& tone, int sampleRate, float* out, size_t count) {
  const float rate = static_cast<float>(sampleRate);
  const float attack = std::max(tone.attack, kMinAttack);
  const float decay = std::max(tone.decay, kMinDecay);
  const size_t length =
      std::min(count, static_cast<size_t>(std::ceil((attack + tone.sustain + decay) * rate)));
  const float nyquistGuard = 0.45f * rate;
  const BlockRenderer render = RendererOf(tone.wave);

  NoiseSource noise(tone.seed);
  ToneState state;
  state.noiseValue = noise.Next();
  const float hpCoefficient =
      tone.highPass > 0.f ? 1.f / (1.f + 2.f * std::numbers::pi_v<float> * std::min(tone.highPass, nyquistGuard) / rate)
                          : 0.f;
  const float damping = 2.f * (1.f - std::clamp(tone.resonance, 0.f, 0.9f));
  const bool lowPass = tone.lowPass > 0.f;

  for (size_t start = 0; start < length; start += kBlock) {
    const size_t end = std::min(length, start + kBlock);
    const float t = static_cast<float>(start) / rate;
    Block b{};
    b.dt = std::min(Frequency(tone, t), nyquistGuard) / rate;
    b.duty = std::clamp(tone.duty + tone.dutySweep * t, 0.05f, 0.95f);
    if (lowPass) {
      const float cutoff = std::clamp(tone.lowPass * std::exp2(tone.lowPassSweep * t), 20.f, nyquistGuard);
      const float g = std::tan(std::numbers::pi_v<float> * cutoff / rate);
      b.a1 = 1.f / (1.f + g * (g + damping));
      b.a2 = g * b.a1;
      b.a3 = g * b.a2;
    }
    // The envelope runs straight from one block edge to the next; its corners (and a punch's
    // step) are rounded over a block, which is also what keeps them from clicking.
    b.envelope = Envelope(tone, attack, decay, t);
    b.envelopeStep = (Envelope(tone, attack, decay, static_cast<float>(end) / rate) - b.envelope) /
                     static_cast<float>(end - start);
    render(b, state, noise, lowPass, hpCoefficient, tone.gain, out + start, end - start);
  }
}

std::vector<float> RenderEffect(const EffectParams& effect, int sampleRate) {
  const float rate = static_cast<float>(sampleRate);
  std::vector<float> samples(static_cast<size_t>(std::ceil(EffectLength(effect) * rate)), 0.f);
  for (const ToneParams& tone : effect.tones) {
    const size_t offset = std::min(samples.size(), static_cast<size_t>(std::lround(tone.delay * rate)));
    AddTone(tone, sampleRate, samples.data() + offset, samples.size() - offset);
  }
  RemoveDc(samples, sampleRate);
  // What the high-pass leaves at the end fades out within a millisecond, so the last sample
  // meets the silence after it.
  const size_t fade = std::min(samples.size(), static_cast<size_t>(rate * 0.001f) + 1);
  for (size_t i = 0; i < fade; ++i) samples[samples.size() - 1 - i] *= static_cast<float>(i) / static_cast<float>(fade);
  ScaleToPeak(samples, effect.peak);
  return samples;
}

void ScaleToPeak(std::vector<float>& samples, float peak) {
  float largest = 0.f;
  for (float s : samples) largest = std::max(largest, std::fabs(s));
  if (largest <= 0.f) return;
  const float k = std::clamp(peak, 0.f, 1.f) / largest;
  for (float& s : samples) s *= k;
}

void RemoveDc(std::vector<float>& samples, int sampleRate) {
  const float r = 1.f - 2.f * std::numbers::pi_v<float> * 20.f / static_cast<float>(sampleRate);
  float previousIn = 0.f, previousOut = 0.f;
  for (float& s : samples) {
    const float out = s - previousIn + r * previousOut;
    previousIn = s;
    previousOut = out;
    s = out;
  }
}

std::vector<float> Repitch(const std::vector<float>& samples, float semitones) {
  if (semitones == 0.f || samples.empty()) return samples;
  const double step = std::exp2(static_cast<double>(semitones) / 12.0);
  const size_t length = static_cast<size_t>(static_cast<double>(samples.size() - 1) / step) + 1;
  std::vector<float> out(length);
  for (size_t i = 0; i < length; ++i) {
    const double position = static_cast<double>(i) * step;
    const size_t j = static_cast<size_t>(position);
    const float f = static_cast<float>(position - static_cast<double>(j));
    const float a = samples[j];
    const float b = j + 1 < samples.size() ? samples[j + 1] : 0.f;
    out[i] = a + (b - a) * f;
  }
  return out;
}

}  // namespace engine::audio
