/*
 * Checks tone and effect numbers against fixed ranges and converts waveforms to and from their
 * names. One table serves both name directions, so the two cannot disagree. A check stops at the
 * first number that fails and returns a message about it; an empty string means it passed.
 * CheckEffect tests its own members, then hands each tone to CheckTone and puts the tone's index
 * before the message.
 */
#include "engine/audio/EffectParams.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <utility>

namespace engine::audio {
namespace {

constexpr std::array<std::pair<Waveform, std::string_view>, 5> kWaveNames{{
    {Waveform::Square, "square"},
    {Waveform::Saw, "saw"},
    {Waveform::Triangle, "triangle"},
    {Waveform::Sine, "sine"},
    {Waveform::Noise, "noise"},
}};

// %g keeps six significant digits and drops trailing zeros, so 0.9f reads "0.9" and 24000 reads
// "24000".
std::string Number(float value) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", static_cast<double>(value));
  return text;
}

// "attack must be from 0 to 10, not -1"
std::string Range(const char* member, float value, float low, float high) {
  // Both bounds are allowed; NaN and infinities are refused.
  if (std::isfinite(value) && value >= low && value <= high) return {};
  return std::string(member) + " must be from " + Number(low) + " to " + Number(high) + ", not " + Number(value);
}

}  // namespace

std::string_view WaveformName(Waveform wave) {
  for (const auto& [w, name] : kWaveNames)
    if (w == wave) return name;
  // A value outside the table still gets a usable name.
  return "square";
}

std::optional<Waveform> WaveformFromName(std::string_view name) {
  for (const auto& [w, n] : kWaveNames)
    if (n == name) return w;
  return std::nullopt;
}

std::string CheckTone(const ToneParams& t) {
  // Ten seconds is far beyond any effect or note; what lies past it is a typing slip.
  const std::pair<const char*, std::array<float, 3>> checks[] = {
      {"delay", {t.delay, 0.f, 10.f}},
      {"attack", {t.attack, 0.f, 10.f}},
      {"sustain", {t.sustain, 0.f, 10.f}},
      {"decay", {t.decay, 0.f, 10.f}},
      {"punch", {t.punch, 0.f, 4.f}},
      {"frequency", {t.frequency, 1.f, 24000.f}},
      {"slide", {t.slide, -100.f, 100.f}},
      {"slideChange", {t.slideChange, -1000.f, 1000.f}},
      {"minFrequency", {t.minFrequency, 1.f, 24000.f}},
      {"maxFrequency", {t.maxFrequency, 1.f, 24000.f}},
      {"vibratoDepth", {t.vibratoDepth, 0.f, 24.f}},
      {"vibratoRate", {t.vibratoRate, 0.f, 100.f}},
      {"jump", {t.jump, -48.f, 48.f}},
      {"jumpTime", {t.jumpTime, 0.f, 10.f}},
      {"repeatTime", {t.repeatTime, 0.f, 10.f}},
      {"duty", {t.duty, 0.f, 1.f}},
      {"dutySweep", {t.dutySweep, -100.f, 100.f}},
      {"lowPass", {t.lowPass, 0.f, 24000.f}},
      {"lowPassSweep", {t.lowPassSweep, -100.f, 100.f}},
      {"resonance", {t.resonance, 0.f, 0.9f}},
      {"highPass", {t.highPass, 0.f, 24000.f}},
      {"gain", {t.gain, 0.f, 4.f}},
  };
  // Each entry holds value, low and high; table order decides which of several bad members is
  // reported.
  for (const auto& [member, v] : checks)
    if (std::string why = Range(member, v[0], v[1], v[2]); !why.empty()) return why;
  // Synth's Frequency clamps between these two, and std::clamp is undefined when low exceeds high.
  if (t.minFrequency > t.maxFrequency) return "minFrequency must not be above maxFrequency";
  return {};
}

std::string CheckEffect(const EffectParams& effect) {
  if (effect.tones.empty()) return "tones must hold at least one tone";
  if (std::string why = Range("peak", effect.peak, 0.f, 1.f); !why.empty()) return why;
  // A second tone with attack -1 gives "tones[1].attack must be from 0 to 10, not -1".
  for (size_t i = 0; i < effect.tones.size(); ++i)
    if (std::string why = CheckTone(effect.tones[i]); !why.empty()) return "tones[" + std::to_string(i) + "]." + why;
  return {};
}

}  // namespace engine::audio
