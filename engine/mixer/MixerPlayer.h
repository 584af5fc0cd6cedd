// Plays the synthesised sounds on the sound device: SDL's output thread asks for blocks, and
// the software mix (engine/audio/Mixer.h) makes them, so the device hears exactly what a
// recording in step with the game (--record-audio) writes. Pauses with the window, fades out
// and closes at quit. Window build only: nothing else links SDL.
#pragma once

#include "engine/platform/AudioService.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace engine::audio {
class SoundBank;
}

namespace engine {

class MixerPlayer final : public AudioBackend {
 public:
  struct Options {
    int sampleRate = 48000;
    // Frames per block: the device starts a new sound at the next of these, so it bounds the
    // delay from request to sound (512 frames: 10.7 ms at 48 kHz).
    int bufferFrames = 512;
    int effectVoices = 16;
    // One info line per effect started (at the end of the frame after its first mix): the
    // game frame that asked, the output frames mixed by then, and the output frame the effect
    // starts at, for measuring latency.
    bool trace = false;
  };

  MixerPlayer();
  ~MixerPlayer() override;
  MixerPlayer(const MixerPlayer&) = delete;
  MixerPlayer& operator=(const MixerPlayer&) = delete;

  // Opens the default output. False, with the reason in `why`, when there is none: the
  // player then plays nothing and every call is harmless.
  bool Open(const Options& options, std::string& why);
  bool IsOpen() const;
  // The output's rate, which the sounds are rendered at (0 while closed).
  int SampleRate() const;
  // Driver, rate, channels and buffer, for the log.
  std::string Description() const;
  // Plays from `bank`, which must outlive the player (or the next Load).
  void Load(const audio::SoundBank& bank);
  // The window went to the background (true) or came back (false).
  void Pause(bool paused);
  // Fades out what is sounding, then closes the output. Also done by the destructor.
  void Close();

  void PlayEffect(std::string_view name, const EffectRequest& request) override;
  void SetMusicOn(bool on) override;
  void SetEffectsOn(bool on) override;
  void SetMusicPiece(std::string_view piece) override;
  void EndFrame() override;

  // Frames handed to the output so far.
  uint64_t MixedFrames() const;
  // Effect requests dropped because every voice was busy, or because no such effect exists.
  uint64_t DroppedEffects() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine
