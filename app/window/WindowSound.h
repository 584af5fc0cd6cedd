// The window program's (and the browser page's) sound: the effects and the music loop synthesised from the audio
// assets, and the mixer that plays them for the game scene. Without an output device the
// game plays on silently after one info line; start-up never fails for sound.
// ROADMERGE_AUDIO_TRACE=1 logs every effect started with its game frame and output frame.
#pragma once

#include "engine/audio/SoundBank.h"
#include "engine/mixer/MixerPlayer.h"

#include <cstdint>
#include <optional>
#include <string>

namespace engine {
class Scene;
}
namespace Plugins::Code::Audio {
struct AudioAssets;
}

namespace app {

// "12 music sections (96.0 s) in 3 pieces", for the log.
std::string MusicDescription(const engine::audio::SoundBank& bank);

class WindowSound {
 public:
  // Opens the output, renders every sound at its rate and attaches the player to `scene`.
  void Start(engine::Scene& scene, const Plugins::Code::Audio::AudioAssets& assets);
  // The window went to the background (true) or came back.
  void Pause(bool paused);
  // Detaches from `scene` and closes the output after a short fade.
  void Stop(engine::Scene& scene);
  // Frames the output has taken so far (0 while silent).
  uint64_t MixedFrames() const { return mixer_.MixedFrames(); }

 private:
  std::optional<engine::audio::SoundBank> bank_;
  engine::MixerPlayer mixer_;
};

}  // namespace app
