// What the game asks of sound: play an effect by name (a little higher or lower, softer or
// louder), and whether music and effects are on. A backend does the playing (the window
// build's mixer); without one, as in headless runs and tests, the service only keeps what
// was asked, so nothing about the game depends on whether a device exists.
#pragma once

#include "engine/core/SceneService.h"

#include <cstdint>
#include <deque>
#include <string>
#include <string_view>

namespace engine {

class Scene;

struct EffectRequest {
  float semitones = 0.f;  // pitch change; 12 is an octave up
  float volume = 1.f;     // 0..1 of the effect's authored level
  // For this long from its start the effect holds everything else (the music, the other
  // effects) down at duckGain: a moment that has to stand out of the mix.
  float duckSeconds = 0.f;
  float duckGain = 1.f;
  int64_t frame = 0;      // the game frame that asked (filled in by the service)
};

class AudioBackend {
 public:
  virtual ~AudioBackend() = default;
  virtual void PlayEffect(std::string_view name, const EffectRequest& request) = 0;
  virtual void SetMusicOn(bool on) = 0;
  virtual void SetEffectsOn(bool on) = 0;
  // Which piece of the music plays (from the end of the section playing).
  virtual void SetMusicPiece(std::string_view) {}
  // Once per frame, after the frame's requests.
  virtual void EndFrame() {}
};

class AudioService : public SceneService {
 public:
  explicit AudioService(Scene& scene) : scene_(scene) {}
  ~AudioService() override;

  // Dropped while effects are off.
  void PlayEffect(std::string_view name, EffectRequest request = {});
  void SetMusicOn(bool on);
  void SetEffectsOn(bool on);
  // Kept and passed on to every backend attached later.
  void SetMusicPiece(std::string_view piece);
  const std::string& MusicPiece() const { return piece_; }
  bool MusicOn() const { return musicOn_; }
  bool EffectsOn() const { return effectsOn_; }

  // Not owned; null detaches. The backend hears the current music and effects state at once.
  void SetBackend(AudioBackend* backend);
  AudioBackend* Backend() const { return backend_; }

  struct Played {
    std::string name;
    EffectRequest request;
  };
  // The latest requests that were passed on (at most kKeptRequests), oldest first, and how
  // many there were in all.
  static constexpr size_t kKeptRequests = 256;
  const std::deque<Played>& Recent() const { return recent_; }
  uint64_t PlayedCount() const { return played_; }

  void OnStage(FrameStage stage, float dt) override;
  FrameStages Stages() const override { return StageBit(FrameStage::EndOfFrame); }

 private:
  Scene& scene_;
  AudioBackend* backend_ = nullptr;
  bool musicOn_ = true;
  bool effectsOn_ = true;
  std::string piece_;
  std::deque<Played> recent_;
  uint64_t played_ = 0;
};

}  // namespace engine
