#include "engine/audio/SoundBank.h"

#include "engine/audio/MusicLoop.h"
#include "engine/audio/Synth.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <system_error>
#include <thread>

namespace engine::audio {

RenderedSound::RenderedSound(std::vector<float> samples) : samples_(std::move(samples)) {
  const size_t blocks = (samples_.size() + kPeakBlock - 1) / kPeakBlock;
  peakFrom_.assign(blocks, 0.f);
  for (size_t b = blocks; b-- > 0;) {
    float peak = b + 1 < blocks ? peakFrom_[b + 1] : 0.f;
    const size_t end = std::min(samples_.size(), (b + 1) * kPeakBlock);
    for (size_t i = b * kPeakBlock; i < end; ++i) peak = std::max(peak, std::fabs(samples_[i]));
    peakFrom_[b] = peak;
  }
}

float RenderedSound::PeakFrom(size_t position) const {
  if (position >= samples_.size()) return 0.f;
  const size_t block = position / kPeakBlock;
  return block < peakFrom_.size() ? peakFrom_[block] : 0.f;
}

SoundBank SoundBank::Render(const SoundBankParams& params, int sampleRate) {
  SoundBank bank;
  bank.sampleRate_ = sampleRate;
  for (const auto& [name, effect] : params.effects)
    if (std::string why = CheckEffect(effect); !why.empty())
      throw std::invalid_argument("effect '" + name + "': " + why);
  if (params.music)
    if (std::string why = CheckMusic(*params.music); !why.empty()) throw std::invalid_argument("music: " + why);

  // The music is the larger half of the work and shares nothing with the effects: it is
  // rendered beside them, which halves the wait at start-up on any machine with two cores.
  // Where no thread can be started (a browser page without them), it is rendered after them.
  RenderedMusic loop;
  std::thread music;
  if (params.music) {
    try {
      music = std::thread([&] { loop = RenderMusic(*params.music, sampleRate); });
    } catch (const std::system_error&) {
      loop = RenderMusic(*params.music, sampleRate);
    }
  }
  bank.effects_.reserve(params.effects.size());
  for (const auto& [name, effect] : params.effects)
    bank.effects_.emplace_back(name, RenderedSound(RenderEffect(effect, sampleRate)));
  if (music.joinable()) music.join();
  if (params.music) bank.music_.emplace(std::move(loop));
  return bank;
}

const RenderedSound* SoundBank::Effect(std::string_view name) const {
  for (const auto& [n, sound] : effects_)
    if (n == name) return &sound;
  return nullptr;
}

}  // namespace engine::audio
