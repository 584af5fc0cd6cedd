/*
 * Opens an SDL output whose thread pulls 16-bit stereo blocks through Fill, while the calling
 * thread steers the same mixer under the device lock. Open comes first, then Load, which does
 * nothing without a device; until a mixer is loaded the output plays silence. The music and
 * effects switches and the chosen piece are remembered apart from the mixer, so they can be set at
 * any time and carry over to the next one loaded. Close fades out, stops the thread and only then
 * frees the mixer.
 */
#include "engine/mixer/MixerPlayer.h"

#include "engine/audio/Mixer.h"
#include "engine/audio/SoundBank.h"
#include "engine/core/Log.h"

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <string>

namespace engine {
namespace {

constexpr int kOutputChannels = 2;
// How long Close waits for the fade to be played: at 48000 Hz this is 2880 frames, between five
// and six blocks of 512.
constexpr Uint32 kCloseFadeMs = 60;

}  // namespace

struct MixerPlayer::Impl {
  Options options;
  SDL_AudioDeviceID device = 0;
  int rate = 0;
  std::string driver;
  std::unique_ptr<audio::Mixer> mixer;  // touched by the device's thread under its lock
  bool musicOn = true;
  bool effectsOn = true;
  std::string piece;
  // Atomic because the device's thread adds to it while MixedFrames reads it without the lock.
  std::atomic<uint64_t> mixed{0};
  // In the background the output goes on with silence, and the mix waits where it was.
  std::atomic<bool> paused{false};
  // A plain counter will do: Fill never touches it.
  uint64_t dropped = 0;

  static void Fill(void* data, Uint8* stream, int length) {
    auto* m = static_cast<Impl*>(data);
    // SDL gives the length in bytes, and a stereo frame takes 4: 2048 bytes are 512 frames.
    const auto frames = static_cast<size_t>(length) / (sizeof(int16_t) * kOutputChannels);
    if (m->mixer && !m->paused.load(std::memory_order_relaxed))
      m->mixer->Mix(reinterpret_cast<int16_t*>(stream), frames);
    else
      std::fill(stream, stream + length, Uint8{0});
    // Silent blocks count too, so the number keeps rising while paused.
    m->mixed.fetch_add(frames, std::memory_order_relaxed);
  }

  // While one of these lives, SDL does not run Fill for the device, so keep its scope short: a
  // long hold delays the next block.
  struct Locked {
    SDL_AudioDeviceID device;
    explicit Locked(SDL_AudioDeviceID d) : device(d) { SDL_LockAudioDevice(device); }
    ~Locked() { SDL_UnlockAudioDevice(device); }
  };
};

MixerPlayer::MixerPlayer() : impl_(std::make_unique<Impl>()) {}

MixerPlayer::~MixerPlayer() { Close(); }

bool MixerPlayer::Open(const Options& options, std::string& why) {
  Impl& m = *impl_;
  // Already open: the new options are ignored.
  if (m.device) return true;
  m.options = options;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    why = SDL_GetError();
    return false;
  }
  // The exact format asked for: SDL converts for the device, and the sounds are made once.
  SDL_AudioSpec want{};
  want.freq = options.sampleRate;
  want.format = AUDIO_S16SYS;
  want.channels = kOutputChannels;
  want.samples = static_cast<Uint16>(options.bufferFrames);
  want.callback = &Impl::Fill;
  want.userdata = &m;
  SDL_AudioSpec have{};
  m.device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (m.device == 0) {
    why = SDL_GetError();
    // Balances the SDL_InitSubSystem above, as Close will not do it while device is 0.
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  m.rate = have.freq;
  m.driver = SDL_GetCurrentAudioDriver() ? SDL_GetCurrentAudioDriver() : "?";
  // SDL opens devices paused; from here on Fill is called.
  SDL_PauseAudioDevice(m.device, 0);
  return true;
}

bool MixerPlayer::IsOpen() const { return impl_->device != 0; }

int MixerPlayer::SampleRate() const { return impl_->rate; }

std::string MixerPlayer::Description() const {
  const Impl& m = *impl_;
  if (!m.device) return "closed";
  char text[160];
  std::snprintf(text, sizeof text, "%s driver, %d Hz stereo, %d frames per mix (%.1f ms), %d effect voices",
                m.driver.c_str(), m.rate, m.options.bufferFrames, 1000.0 * m.options.bufferFrames / m.rate,
                m.options.effectVoices);
  return text;
}

void MixerPlayer::Load(const audio::SoundBank& bank) {
  Impl& m = *impl_;
  if (!m.device) return;
  audio::MixerSettings settings;
  settings.voices = m.options.effectVoices;
  // Built and set up before the lock is taken, so the output is held up only for the exchange.
  auto mixer = std::make_unique<audio::Mixer>(bank, settings);
  mixer->SetMusicOn(m.musicOn);
  mixer->SetEffectsOn(m.effectsOn);
  if (!m.piece.empty()) mixer->SetPiece(m.piece);
  Impl::Locked lock(m.device);
  m.mixer = std::move(mixer);
}

void MixerPlayer::PlayEffect(std::string_view name, const EffectRequest& request) {
  Impl& m = *impl_;
  // Requests made with effects off end here and are not counted as dropped.
  if (!m.device || !m.mixer || !m.effectsOn) return;
  audio::MixRequest mix;
  mix.semitones = request.semitones;
  mix.volume = request.volume;
  mix.duckSeconds = request.duckSeconds;
  mix.duckGain = request.duckGain;
  Impl::Locked lock(m.device);
  if (!m.mixer->Play(name, mix, request.frame)) ++m.dropped;
}

void MixerPlayer::SetMusicOn(bool on) {
  Impl& m = *impl_;
  // Stored before the early return, so a choice made before Load is not lost.
  m.musicOn = on;
  if (!m.device || !m.mixer) return;
  Impl::Locked lock(m.device);
  m.mixer->SetMusicOn(on);
}

void MixerPlayer::SetEffectsOn(bool on) {
  Impl& m = *impl_;
  m.effectsOn = on;
  if (!m.device || !m.mixer) return;
  Impl::Locked lock(m.device);
  m.mixer->SetEffectsOn(on);
}

void MixerPlayer::SetMusicPiece(std::string_view piece) {
  Impl& m = *impl_;
  m.piece = std::string(piece);
  if (!m.device || !m.mixer) return;
  Impl::Locked lock(m.device);
  m.mixer->SetPiece(piece);
}

void MixerPlayer::EndFrame() {
  Impl& m = *impl_;
  if (!m.device || !m.mixer || !m.options.trace) return;
  std::vector<audio::MixStart> starts;
  {
    // Only the taking of the list needs the lock; the log lines are put together after its
    // release.
    Impl::Locked lock(m.device);
    starts = m.mixer->TakeStarts();
  }
  for (const audio::MixStart& s : starts)
    Log::Info("audio: '" + s.name + "' asked in frame " + std::to_string(s.tag) + " at output frame " +
              std::to_string(s.asked) + ", sounding from output frame " + std::to_string(s.sounding));
}

void MixerPlayer::Pause(bool paused) {
  impl_->paused.store(paused);
}

void MixerPlayer::Close() {
  Impl& m = *impl_;
  // Makes a second call do nothing, such as the destructor's after an explicit Close.
  if (!m.device) return;
  // Down to silence before the output stops, so the last thing heard is not a cut.
  m.paused.store(false);
  if (m.mixer) {
    // Released before the delay below, because Fill has to keep running for the fade to be heard.
    Impl::Locked lock(m.device);
    m.mixer->FadeOut(true);
  }
  SDL_Delay(kCloseFadeMs);
  SDL_CloseAudioDevice(m.device);
  m.device = 0;
  if (m.options.trace) Log::Info("audio: " + std::to_string(m.mixed.load()) + " output frames mixed in all");
  // Needs no lock: once SDL_CloseAudioDevice has returned, Fill is no longer called.
  m.mixer.reset();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

uint64_t MixerPlayer::MixedFrames() const { return impl_->mixed.load(); }

uint64_t MixerPlayer::DroppedEffects() const { return impl_->dropped; }

}  // namespace engine
