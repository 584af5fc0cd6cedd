// The window program's (and the browser page's) sound: the effects and the music loop synthesised from the audio
// assets, and the mixer that plays them for the game scene. Without an output device the
// game plays on silently after one info line; start-up never fails for sound.
// ROADMERGE_AUDIO_TRACE=1 logs every effect started with its game frame and output frame.
#pragma once

#include "engine/audio/SoundBank.h"
#include "engine/mixer/MixerPlayer.h"

#include <cstdint>
#include <exception>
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
  void Start(engine::Scene& scene, const Plugins::Code::Audio::AudioAssets& assets) {
    Prepare(assets);
    Attach(scene);
  }
  // Start in two halves. Prepare renders the sounds and opens the output: it touches no
  // scene, so it may run on a thread of its own while the rest of the start goes on (the
  // output's opening mostly waits on the sound system). Attach, on the scene's thread after
  // Prepare has returned, hands the player to `scene` and logs what Prepare found.
  void Prepare(const Plugins::Code::Audio::AudioAssets& assets);
  void Attach(engine::Scene& scene);
  // The window went to the background (true) or came back.
  void Pause(bool paused);
  // Detaches from `scene` and closes the output after a short fade.
  void Stop(engine::Scene& scene);
  // Frames the output has taken so far (0 while silent).
  uint64_t MixedFrames() const { return mixer_.MixedFrames(); }

 private:
  std::optional<engine::audio::SoundBank> bank_;
  engine::MixerPlayer mixer_;
  // What Prepare found, for Attach.
  double renderMs_ = 0.0;
  std::string noOutput_;        // why there is no output, when there is none
  std::exception_ptr failure_;  // a sound that could not be rendered
};

}  // namespace app
