// --record-audio FILE.wav: what a player hears, written in step with the game instead of a
// device. Each game frame, after its requests, mixes one frame's worth of samples (1/60 s:
// 800 at 48 kHz) through the same software mix the device plays, so a counted run of 600
// frames gives exactly 10 s of sound however fast or slow the machine runs it, and the same
// run gives the same file. 16-bit stereo WAV; the header is finished when the run ends.
#pragma once

#include "engine/audio/Mixer.h"
#include "engine/audio/SoundBank.h"
#include "engine/platform/AudioService.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class Scene;
}
namespace Plugins::Code::Audio {
struct AudioAssets;
}

namespace app {

class SoundRecording final : public engine::AudioBackend {
 public:
  static constexpr int kSampleRate = 48000;
  static constexpr int kFramesPerSecond = 60;

  // Renders the sounds, opens `file` and attaches to `scene`'s audio service. Throws
  // std::runtime_error naming the file when it cannot be written.
  SoundRecording(engine::Scene& scene, const Plugins::Code::Audio::AudioAssets& assets,
                 const std::filesystem::path& file);
  ~SoundRecording() override;
  SoundRecording(const SoundRecording&) = delete;
  SoundRecording& operator=(const SoundRecording&) = delete;

  // Detaches, finishes the file; false (with the reason logged) when it could not be written.
  bool Finish(engine::Scene& scene);
  uint64_t MixedFrames() const { return mixer_ ? mixer_->MixedFrames() : 0; }

  void PlayEffect(std::string_view name, const engine::EffectRequest& request) override;
  void SetMusicOn(bool on) override;
  void SetEffectsOn(bool on) override;
  void SetMusicPiece(std::string_view piece) override;
  void EndFrame() override;

 private:
  std::filesystem::path path_;
  std::ofstream out_;
  std::unique_ptr<engine::audio::SoundBank> bank_;
  std::unique_ptr<engine::audio::Mixer> mixer_;
  std::vector<int16_t> block_;
  bool trace_ = false;
  bool finished_ = false;
};

}  // namespace app
