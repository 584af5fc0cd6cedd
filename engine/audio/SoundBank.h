// Every sound of the game rendered once, at start-up, at the output's sample rate: the
// effects by name and the music's sections. The player (window build) plays from here; each sound
// keeps a profile of its loudness so that the mix can make room before a burst clips.
#pragma once

#include "engine/audio/EffectParams.h"
#include "engine/audio/MusicLoop.h"
#include "engine/audio/MusicParams.h"

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine::audio {

struct SoundBankParams {
  std::vector<std::pair<std::string, EffectParams>> effects;
  std::optional<MusicParams> music;
};

// Mono samples and the loudest magnitude from each block on to the end.
class RenderedSound {
 public:
  static constexpr size_t kPeakBlock = 256;

  RenderedSound() = default;
  explicit RenderedSound(std::vector<float> samples);

  const std::vector<float>& Samples() const { return samples_; }
  // The loudest magnitude at or after sample `position` (0 past the end).
  float PeakFrom(size_t position) const;
  float Peak() const { return PeakFrom(0); }

 private:
  std::vector<float> samples_;
  std::vector<float> peakFrom_;  // per block of kPeakBlock samples
};

class SoundBank {
 public:
  // Renders everything; throws std::invalid_argument naming the sound whose numbers are bad.
  static SoundBank Render(const SoundBankParams& params, int sampleRate);

  int SampleRate() const { return sampleRate_; }
  // Null when there is no effect of that name.
  const RenderedSound* Effect(std::string_view name) const;
  const std::vector<std::pair<std::string, RenderedSound>>& Effects() const { return effects_; }
  // Null when the bank has no music.
  const RenderedMusic* Music() const { return music_ ? &*music_ : nullptr; }

 private:
  int sampleRate_ = 0;
  std::vector<std::pair<std::string, RenderedSound>> effects_;
  std::optional<RenderedMusic> music_;
};

}  // namespace engine::audio
