// The synthesiser measured as a listener's tools would: length, level, offset and the edges
// of every kind of tone, the pitch it really plays, what the filters take away, and the
// numbers it refuses.
#include "engine/audio/Synth.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <numeric>
#include <string>
#include <vector>

namespace {

using namespace engine::audio;

// The helpers turn seconds into samples with this rate, so they only measure sounds rendered at
// it.
constexpr int kRate = 48000;

float Peak(const std::vector<float>& s) {
  float p = 0.f;
  for (float v : s) p = std::max(p, std::fabs(v));
  return p;
}

// The default end is cut down to the size of the signal, so it means "to the end". The divisor is
// at least 1, so an empty range gives 0 and not a division by zero.
double Mean(const std::vector<float>& s, size_t from = 0, size_t to = SIZE_MAX) {
  to = std::min(to, s.size());
  double sum = 0.0;
  for (size_t i = from; i < to; ++i) sum += s[i];
  return sum / static_cast<double>(std::max<size_t>(1, to - from));
}

// Hertz from the rising zero crossings in [from, to) seconds.
double MeasuredFrequency(const std::vector<float>& s, double from, double to) {
  const size_t a = static_cast<size_t>(from * kRate), b = std::min(s.size(), static_cast<size_t>(to * kRate));
  size_t first = 0, last = 0;
  int crossings = 0;
  // Starts one after the window's first sample, because each step looks back at the one before.
  for (size_t i = a + 1; i < b; ++i) {
    // Below zero before and at or above zero now: a sample of exactly 0 on the way up is counted
    // once, not twice.
    if (s[i - 1] < 0.f && s[i] >= 0.f) {
      if (crossings == 0) first = i;
      last = i;
      ++crossings;
    }
  }
  // One crossing bounds no period, and last - first would be 0 in the division below.
  if (crossings < 2) return 0.0;
  // Crossings bound one period fewer than their number: three at samples 100, 220 and 340 give 2 *
  // 48000 / 240 = 400 Hz.
  return (crossings - 1) * static_cast<double>(kRate) / static_cast<double>(last - first);
}

// Energy of the first difference against the signal's own: high for hiss, low for rumble.
double Brightness(const std::vector<float>& s) {
  // Both sums grow with the square of the level, so the ratio does not depend on loudness and
  // differently filtered sounds compare fairly. A silent signal would give 0 / 0.
  double e = 0.0, d = 0.0;
  for (size_t i = 1; i < s.size(); ++i) {
    e += s[i] * s[i];
    d += (s[i] - s[i - 1]) * (s[i] - s[i - 1]);
  }
  return d / e;
}

// Attack, sustain and decay add up to 0.31 s. The windows in the pitch tests are chosen to lie
// inside that, so a change here can move them into silence.
ToneParams Tone(Waveform wave, float frequency) {
  ToneParams t;
  t.wave = wave;
  t.frequency = frequency;
  t.attack = 0.01f;
  t.sustain = 0.2f;
  t.decay = 0.1f;
  return t;
}

EffectParams Effect(std::vector<ToneParams> tones, float peak = 0.5f) {
  EffectParams e;
  e.tones = std::move(tones);
  e.peak = peak;
  return e;
}

TEST(Synth, EveryKindOfSoundHasItsLengthItsPeakNoOffsetAndSilentEdges) {
  ToneParams narrow = Tone(Waveform::Square, 220.f);
  narrow.duty = 0.1f;  // a narrow pulse is the worst case for an offset
  ToneParams falling = Tone(Waveform::Saw, 900.f);
  falling.slide = -3.f;
  falling.punch = 0.8f;
  ToneParams filtered = Tone(Waveform::Noise, 9000.f);
  filtered.lowPass = 3000.f;
  filtered.lowPassSweep = -4.f;
  filtered.resonance = 0.6f;
  ToneParams thump = Tone(Waveform::Sine, 45.f);  // a few periods only: the offset filter's work
  // With the sustain cut down the tone lasts 0.14 s, about six periods at 45 Hz.
  thump.sustain = 0.03f;
  // Sets the delay, high-pass, jump and vibrato on one tone and is layered over one that starts at
  // once, so the checks hold for a mix too.
  ToneParams late = Tone(Waveform::Triangle, 660.f);
  late.delay = 0.15f;
  late.highPass = 400.f;
  late.jump = 7.f;
  late.jumpTime = 0.05f;
  late.vibratoDepth = 0.5f;
  late.vibratoRate = 6.f;

  struct Case {
    const char* name;
    EffectParams effect;
  };
  const std::vector<Case> cases = {
      {"square", Effect({Tone(Waveform::Square, 440.f)})},
      {"narrow pulse", Effect({narrow})},
      {"falling punchy saw", Effect({falling}, 0.8f)},
      {"swept resonant noise", Effect({filtered}, 0.3f)},
      {"low thump", Effect({thump}, 1.f)},
      {"two layers, one late", Effect({Tone(Waveform::Sine, 330.f), late}, 0.6f)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // An empty text means the effect is accepted. The assertion stops the test before an invalid
    // effect is rendered.
    ASSERT_EQ(CheckEffect(c.effect), "");
    const std::vector<float> s = RenderEffect(c.effect, kRate);
    // The length is rounded up, so a last fraction of a sample still gets a whole one.
    EXPECT_EQ(s.size(), static_cast<size_t>(std::ceil(EffectLength(c.effect) * kRate)));
    EXPECT_NEAR(Peak(s), c.effect.peak, 1e-6f) << "peak at the authored level, never above full scale";
    // The allowance follows the level: 0.002 for a peak of 1, but 0.0006 for a peak of 0.3.
    EXPECT_LT(std::fabs(Mean(s)), 0.002 * c.effect.peak) << "no offset";
    // The edges meet silence: no click when the sound starts or stops.
    EXPECT_LT(std::fabs(s.front()), 0.01f);
    EXPECT_LT(std::fabs(s.back()), 0.01f);
    // Peak would not notice a NaN, since std::max keeps its first argument when the comparison is
    // false. Every sample is therefore checked on its own.
    for (float v : s) ASSERT_TRUE(std::isfinite(v));
  }
}

TEST(Synth, PlaysThePitchItIsGiven) {
  struct Case {
    const char* name;
    ToneParams tone;
    double from, to, expected;
  };
  // The sustain of 1 s keeps the tone sounding up to the window at 0.98 s, where the pitch has
  // risen from 200 Hz to almost 400 Hz.
  ToneParams rising = Tone(Waveform::Sine, 200.f);
  rising.slide = 1.f;  // one octave per second
  rising.sustain = 1.f;
  ToneParams jumping = Tone(Waveform::Sine, 300.f);
  // Twelve semitones double 300 Hz to 600 Hz. The window opens at 0.12 s, just after the jump.
  jumping.jump = 12.f;
  jumping.jumpTime = 0.1f;
  ToneParams floor = Tone(Waveform::Sine, 800.f);
  // From 800 Hz to 100 Hz is three octaves, which 30 octaves per second cover in 0.1 s.
  floor.slide = -30.f;  // at the floor after 0.1 s
  floor.minFrequency = 100.f;
  ToneParams repeating = rising;
  // By 0.5 s the slide has reached 200 * 2^0.5 = 283 Hz. Starting over takes it back to 200 Hz,
  // which the short window right after must show.
  repeating.repeatTime = 0.5f;
  const std::vector<Case> cases = {
      {"steady sine", Tone(Waveform::Sine, 440.f), 0.02, 0.2, 440.0},
      {"steady square", Tone(Waveform::Square, 250.f), 0.02, 0.2, 250.0},
      {"slide: an octave up after a second", rising, 0.98, 1.0, 400.0},
      {"jump: an octave after 0.1 s", jumping, 0.12, 0.2, 600.0},
      {"a falling slide stops at its floor", floor, 0.12, 0.3, 100.0},
      {"repeat: the slide starts over", repeating, 0.5, 0.52, 200.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<float> s = RenderEffect(Effect({c.tone}), kRate);
    // Three percent leaves room for crossings found at whole samples and for the pitch still
    // sliding within a window.
    EXPECT_NEAR(MeasuredFrequency(s, c.from, c.to), c.expected, c.expected * 0.03);
  }
}

TEST(Synth, FiltersTakeAwayTheirSideOfTheSpectrum) {
  ToneParams hiss = Tone(Waveform::Noise, 24000.f);
  ToneParams dull = hiss;
  dull.lowPass = 600.f;
  ToneParams thin = hiss;
  thin.highPass = 6000.f;
  // The unfiltered hiss is the yardstick: both filtered sounds start from the same noise, so only
  // the filter can change the ratio.
  const double open = Brightness(RenderEffect(Effect({hiss}), kRate));
  EXPECT_LT(Brightness(RenderEffect(Effect({dull}), kRate)), open * 0.1);
  EXPECT_GT(Brightness(RenderEffect(Effect({thin}), kRate)), open * 1.2);
}

TEST(Synth, NoiseIsTheSameAtEveryStartAndDiffersBySeed) {
  ToneParams a = Tone(Waveform::Noise, 8000.f);
  ToneParams b = a;
  b.seed = 2;
  // Compared sample for sample: a render must carry nothing over from the one before it.
  EXPECT_EQ(RenderEffect(Effect({a}), kRate), RenderEffect(Effect({a}), kRate));
  EXPECT_NE(RenderEffect(Effect({a}), kRate), RenderEffect(Effect({b}), kRate));
}

TEST(Synth, RepitchPlaysHigherAndShorterLikeAFasterTape) {
  const std::vector<float> s = RenderEffect(Effect({Tone(Waveform::Sine, 300.f)}), kRate);
  // No shift must give back the very same samples, with no trace of resampling.
  EXPECT_EQ(Repitch(s, 0.f), s);
  const std::vector<float> up = Repitch(s, 12.f);
  // Twelve semitones read the source at twice the speed, so about 14880 samples become about 7440.
  EXPECT_NEAR(static_cast<double>(up.size()), s.size() / 2.0, 1.0);
  EXPECT_NEAR(MeasuredFrequency(up, 0.01, 0.1), 600.0, 10.0);
  const std::vector<float> down = Repitch(s, -7.f);
  // Seven semitones down is 300 * 2^(-7/12), about 200.2 Hz.
  EXPECT_NEAR(MeasuredFrequency(down, 0.02, 0.2), 300.0 * std::exp2(-7.0 / 12.0), 4.0);
  EXPECT_LE(Peak(up), Peak(s));
}

TEST(Synth, RefusesNumbersThatCannotMakeASound) {
  struct Case {
    const char* name;
    // Each case changes a valid effect in one place, so the message expected is the only one
    // possible.
    std::function<void(EffectParams&)> spoil;
    const char* message;
  };
  const std::vector<Case> cases = {
      {"no tones", [](EffectParams& e) { e.tones.clear(); }, "tones must hold at least one tone"},
      {"peak above full scale", [](EffectParams& e) { e.peak = 1.5f; }, "peak must be from 0 to 1, not 1.5"},
      {"negative attack", [](EffectParams& e) { e.tones[0].attack = -0.1f; }, "tones[0].attack must be from 0 to 10, not -0.1"},
      {"no pitch", [](EffectParams& e) { e.tones[0].frequency = 0.f; }, "tones[0].frequency must be from 1 to 24000, not 0"},
      {"not a number", [](EffectParams& e) { e.tones[0].decay = NAN; }, "tones[0].decay must be from 0 to 10, not nan"},
      {"resonance that rings forever", [](EffectParams& e) { e.tones[0].resonance = 1.f; },
       "tones[0].resonance must be from 0 to 0.9, not 1"},
      {"floor above ceiling",
       [](EffectParams& e) {
         // Both numbers are within their own ranges. Only their order is wrong, so the message
         // names the two fields and no value.
         e.tones[0].minFrequency = 900.f;
         e.tones[0].maxFrequency = 100.f;
       },
       "tones[0].minFrequency must not be above maxFrequency"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Built anew for each case, because spoil changes it in place.
    EffectParams e = Effect({Tone(Waveform::Square, 440.f)});
    c.spoil(e);
    EXPECT_EQ(CheckEffect(e), c.message);
  }
}

}  // namespace
