// The whole mix in software, one block at a time: effects on a pool of voices and the music,
// section after section of its piece, summed into 16-bit stereo. Whatever asks for the
// blocks decides the pace: the device's thread (engine/mixer) as the hardware wants them, or
// the game loop one frame's worth per game frame, for a recording in step with the game. Both
// hear the same mix.
//
// Levels: whenever a voice starts or ends, the gains that keep the sum under the headroom are
// worked out again from what each voice can still reach, and every voice and the music glide
// to theirs (Ducking.h), so a burst never clips and no change of level clicks. An effect may
// duck everything else for a moment (the kill over the fight). A switch of piece waits for the
// end of the section playing, so the music changes on a bar line.
//
// Not thread-safe: a caller that mixes on another thread holds its lock around every call.
#pragma once

#include "engine/audio/Ducking.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine::audio {

class RenderedSound;
class SoundBank;

struct MixerSettings {
  int voices = 16;
  // The music steps back only a little under effects: it is heard through a fight, not just
  // between fights.
  DuckingSettings ducking{.headroom = 0.9f, .musicUnderEffects = 0.8f};
  // Seconds to glide: the music back after effects, and down for them; an effect's gain.
  float musicRise = 0.4f;
  float musicFall = 0.03f;
  float effectRise = 0.05f;
  float effectFall = 0.001f;
  // What the output does at a fade-out (Close).
  float masterFall = 0.05f;
};

struct MixRequest {
  float semitones = 0.f;
  float volume = 1.f;
  // For this many seconds from its start the effect holds everything else at `duckGain`.
  float duckSeconds = 0.f;
  float duckGain = 1.f;
};

// A started effect, for a trace of latency: the output frame when it was asked and the one
// its first sample went out at.
struct MixStart {
  std::string name;
  int64_t tag = 0;  // the caller's (a game frame)
  uint64_t asked = 0;
  uint64_t sounding = 0;
};

class Mixer {
 public:
  // `bank` must outlive the mixer; its sample rate is the mix's.
  Mixer(const SoundBank& bank, MixerSettings settings = {});
  ~Mixer();
  Mixer(const Mixer&) = delete;
  Mixer& operator=(const Mixer&) = delete;

  int SampleRate() const { return rate_; }

  // False when the effect does not exist or every voice is busy (counted in Dropped()).
  bool Play(std::string_view name, const MixRequest& request, int64_t tag = 0);
  void SetMusicOn(bool on);
  void SetEffectsOn(bool on);
  // The piece the music plays from the end of the current section on (from its start when
  // nothing plays yet). An unknown name is ignored; the first piece plays until one is asked.
  void SetPiece(std::string_view name);
  const std::string& Piece() const;
  // Everything glides to silence (true) or back (false).
  void FadeOut(bool out);

  // Mixes the next `frames` stereo frames into `out` (interleaved, overwritten).
  void Mix(int16_t* out, size_t frames);

  uint64_t MixedFrames() const { return mixed_; }
  uint64_t Dropped() const { return dropped_; }
  // The effects whose first block has been mixed since the last call.
  std::vector<MixStart> TakeStarts();

 private:
  struct Voice;
  struct Ramp {
    float current = 0.f;
    float target = 0.f;
    float Step(float down, float up);
  };

  const RenderedSound* Find(std::string_view name, float semitones);
  void Reduck();
  float PerFrame(float seconds) const;
  void MixMusic(float* out, size_t frames);

  const SoundBank& bank_;
  MixerSettings settings_;
  int rate_ = 0;
  std::map<std::string, std::map<int, std::unique_ptr<RenderedSound>>, std::less<>> pitched_;
  std::vector<std::unique_ptr<Voice>> voices_;
  bool musicOn_ = true;
  bool effectsOn_ = true;
  float musicGain_ = 1.f;  // the ducking's share for the music
  Ramp musicRamp_;
  Ramp master_{1.f, 1.f};
  uint64_t duckUntil_ = 0;
  float duckGain_ = 1.f;
  bool ducked_ = false;

  // The music: the piece, its place in the order and in the section, and the section before,
  // whose tail still rings.
  size_t piece_ = 0;
  size_t nextPiece_ = 0;
  size_t orderIndex_ = 0;
  size_t sectionPos_ = 0;
  bool musicStarted_ = false;
  int64_t previousSection_ = -1;
  size_t previousPos_ = 0;

  uint64_t mixed_ = 0;
  uint64_t dropped_ = 0;
  std::vector<MixStart> starts_;
  std::vector<float> scratch_;
};

}  // namespace engine::audio
