#include "engine/mixer/MixerPlayer.h"

#include "engine/audio/Ducking.h"
#include "engine/audio/SoundBank.h"
#include "engine/audio/Synth.h"
#include "engine/core/Log.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <map>
#include <vector>

namespace engine {
namespace {

constexpr int kMusicChannel = 0;
constexpr int kOutputChannels = 2;
// Pitches are kept in quarter semitones: finer than anyone hears, coarse enough that a
// jittered sound needs a handful of copies.
constexpr float kPitchSteps = 4.f;
// How long the music takes to swell back after effects, and to fade at its switch.
constexpr float kMusicRiseSeconds = 0.4f;
constexpr float kMusicFallSeconds = 0.03f;
constexpr float kEffectRiseSeconds = 0.05f;
constexpr float kEffectFallSeconds = 0.001f;
// Past its fade, a music channel switched off is stopped.
constexpr Uint32 kMusicStopMs = 500;
constexpr Uint32 kCloseFadeMs = 60;

// One pitch of one sound, in the output's format.
struct Sound {
  audio::RenderedSound rendered;  // mono, for its loudness profile
  std::vector<int16_t> pcm;       // interleaved stereo
  Mix_Chunk* chunk = nullptr;

  explicit Sound(audio::RenderedSound sound) : rendered(std::move(sound)) {
    const auto& samples = rendered.Samples();
    pcm.resize(samples.size() * kOutputChannels);
    for (size_t i = 0; i < samples.size(); ++i) {
      const auto v = static_cast<int16_t>(std::lround(std::clamp(samples[i], -1.f, 1.f) * 32767.f));
      pcm[2 * i] = v;
      pcm[2 * i + 1] = v;
    }
    // The chunk points into pcm; freeing it leaves pcm alone.
    chunk = Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(pcm.data()), static_cast<Uint32>(pcm.size() * sizeof(int16_t)));
  }
  ~Sound() {
    if (chunk) Mix_FreeChunk(chunk);
  }
  Sound(const Sound&) = delete;
  Sound& operator=(const Sound&) = delete;
};

// A channel's gain and progress, shared with the mixing thread through the atomics. The ramp
// belongs to the mixing thread while the channel plays, to the game thread before it starts.
struct Voice {
  const Sound* sound = nullptr;
  float volume = 1.f;
  float fall = 1.f;  // per frame
  float rise = 1.f;
  std::atomic<float> target{1.f};
  // A gain to take at once at the next mix (-1: none): the game thread's way to set a voice
  // that has not sounded yet, whose ramp the mixing thread may already hold.
  std::atomic<float> jumpTo{-1.f};
  std::atomic<uint64_t> position{0};
  audio::GainRamp ramp;
  // The output frame the voice's first mix began at (-1 until then), from the counter of
  // frames mixed before that mix.
  const std::atomic<uint64_t>* mixed = nullptr;
  std::atomic<int64_t> startedAt{-1};
  // Game thread: a start to report once it is known (the trace).
  std::string traceName;
  int64_t traceFrame = 0;
  uint64_t traceAsked = 0;
};

void VoiceEffect(int, void* stream, int length, void* data) {
  auto* voice = static_cast<Voice*>(data);
  const auto frames = static_cast<size_t>(length) / (sizeof(int16_t) * kOutputChannels);
  if (voice->position.load(std::memory_order_relaxed) == 0 && voice->mixed)
    voice->startedAt.store(static_cast<int64_t>(voice->mixed->load(std::memory_order_relaxed)));
  if (const float jump = voice->jumpTo.exchange(-1.f); jump >= 0.f) voice->ramp.Jump(jump);
  voice->ramp.Apply(static_cast<int16_t*>(stream), frames, kOutputChannels, voice->target.load(std::memory_order_relaxed),
                    voice->fall, voice->rise);
  voice->position.fetch_add(frames, std::memory_order_relaxed);
}

void VoiceDone(int, void*) {}

void CountMixed(void* data, Uint8*, int length) {
  static_cast<std::atomic<uint64_t>*>(data)->fetch_add(static_cast<uint64_t>(length) / (sizeof(int16_t) * kOutputChannels),
                                                       std::memory_order_relaxed);
}

}  // namespace

struct MixerPlayer::Impl {
  Options options;
  bool open = false;
  int rate = 0;
  std::string driver;
  const audio::SoundBank* bank = nullptr;
  // By name, then by pitch in quarter semitones.
  std::map<std::string, std::map<int, std::unique_ptr<Sound>>, std::less<>> effects;
  std::unique_ptr<Sound> music;
  std::vector<std::unique_ptr<Voice>> voices;  // index = channel; 0 is the music
  bool musicOn = true;
  bool effectsOn = true;
  bool musicPlaying = false;
  Uint32 musicOffAt = 0;
  std::atomic<uint64_t> mixed{0};
  uint64_t dropped = 0;

  float PerFrame(float seconds) const { return 1.f / std::max(1.f, seconds * static_cast<float>(rate)); }

  const Sound* Find(std::string_view name, float semitones) {
    const int step = static_cast<int>(std::lround(semitones * kPitchSteps));
    auto byName = effects.find(name);
    if (byName == effects.end()) {
      const audio::RenderedSound* base = bank ? bank->Effect(name) : nullptr;
      if (!base) return nullptr;
      byName = effects.emplace(std::string(name), std::map<int, std::unique_ptr<Sound>>{}).first;
      byName->second.emplace(0, std::make_unique<Sound>(*base));
    }
    auto& pitches = byName->second;
    auto it = pitches.find(step);
    if (it == pitches.end()) {
      const audio::RenderedSound& base = pitches.at(0)->rendered;
      it = pitches
               .emplace(step, std::make_unique<Sound>(audio::RenderedSound(
                                  audio::Repitch(base.Samples(), static_cast<float>(step) / kPitchSteps))))
               .first;
    }
    return it->second.get();
  }

  // Gains for what sounds now; `starting` is about to start and counts as sounding.
  void Reduck(int starting = -1) {
    float effectPeaks = 0.f;
    for (int ch = 1; ch < static_cast<int>(voices.size()); ++ch) {
      Voice& v = *voices[static_cast<size_t>(ch)];
      if (ch != starting && (!v.sound || !Mix_Playing(ch))) {
        v.sound = nullptr;
        continue;
      }
      // Effects fading out because they were switched off make no one step back.
      if (effectsOn) effectPeaks += v.sound->rendered.PeakFrom(v.position.load(std::memory_order_relaxed)) * v.volume;
    }
    const float musicPeak = musicOn && music ? music->rendered.Peak() : 0.f;
    const audio::MixGains gains = audio::DuckingGains(effectPeaks, musicPeak);
    for (int ch = 1; ch < static_cast<int>(voices.size()); ++ch) {
      Voice& v = *voices[static_cast<size_t>(ch)];
      if (!v.sound) continue;
      const float target = effectsOn ? gains.effects * v.volume : 0.f;
      v.target.store(target, std::memory_order_relaxed);
      // Voices of this same burst that have not sounded yet start right at their share.
      if (v.startedAt.load() < 0) v.jumpTo.store(target);
    }
    voices[kMusicChannel]->target.store(musicOn ? gains.music : 0.f, std::memory_order_relaxed);
  }

  void StartMusic() {
    if (!music || musicPlaying) return;
    Voice& v = *voices[kMusicChannel];
    v.ramp.Jump(0.f);  // it swells in rather than starting at full level
    v.position.store(0);
    Mix_RegisterEffect(kMusicChannel, VoiceEffect, VoiceDone, &v);
    Mix_PlayChannel(kMusicChannel, music->chunk, -1);
    musicPlaying = true;
  }
};

MixerPlayer::MixerPlayer() : impl_(std::make_unique<Impl>()) {}

MixerPlayer::~MixerPlayer() { Close(); }

bool MixerPlayer::Open(const Options& options, std::string& why) {
  Impl& m = *impl_;
  if (m.open) return true;
  m.options = options;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    why = SDL_GetError();
    return false;
  }
  // The exact format asked for: SDL converts for the device, and the sounds are made once.
  if (Mix_OpenAudioDevice(options.sampleRate, AUDIO_S16SYS, kOutputChannels, options.bufferFrames, nullptr, 0) != 0) {
    why = Mix_GetError();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  int frequency = 0, channels = 0;
  Uint16 format = 0;
  Mix_QuerySpec(&frequency, &format, &channels);
  m.rate = frequency;
  m.driver = SDL_GetCurrentAudioDriver() ? SDL_GetCurrentAudioDriver() : "?";
  Mix_AllocateChannels(1 + options.effectVoices);
  Mix_ReserveChannels(1);  // the music's: never handed to an effect
  m.voices.clear();
  for (int ch = 0; ch <= options.effectVoices; ++ch) {
    auto voice = std::make_unique<Voice>();
    const bool music = ch == kMusicChannel;
    voice->mixed = &m.mixed;
    voice->fall = m.PerFrame(music ? kMusicFallSeconds : kEffectFallSeconds);
    voice->rise = m.PerFrame(music ? kMusicRiseSeconds : kEffectRiseSeconds);
    m.voices.push_back(std::move(voice));
  }
  Mix_SetPostMix(CountMixed, &m.mixed);
  m.open = true;
  return true;
}

bool MixerPlayer::IsOpen() const { return impl_->open; }

int MixerPlayer::SampleRate() const { return impl_->rate; }

std::string MixerPlayer::Description() const {
  const Impl& m = *impl_;
  if (!m.open) return "closed";
  char text[160];
  std::snprintf(text, sizeof text, "%s driver, %d Hz stereo, %d frames per mix (%.1f ms), %d effect voices",
                m.driver.c_str(), m.rate, m.options.bufferFrames, 1000.0 * m.options.bufferFrames / m.rate,
                m.options.effectVoices);
  return text;
}

void MixerPlayer::Load(const audio::SoundBank& bank) {
  Impl& m = *impl_;
  if (!m.open) return;
  Mix_HaltChannel(-1);
  m.musicPlaying = false;
  for (auto& v : m.voices) v->sound = nullptr;
  m.effects.clear();
  m.bank = &bank;
  // Every effect at its own pitch now; other pitches are made on first use.
  for (const auto& [name, sound] : bank.Effects()) m.Find(name, 0.f);
  m.music = bank.Music() ? std::make_unique<Sound>(*bank.Music()) : nullptr;
  if (m.musicOn) m.StartMusic();
}

void MixerPlayer::PlayEffect(std::string_view name, const EffectRequest& request) {
  Impl& m = *impl_;
  if (!m.open || !m.effectsOn) return;
  const Sound* sound = m.Find(name, request.semitones);
  int channel = -1;
  for (int ch = 1; ch < static_cast<int>(m.voices.size()) && channel < 0; ++ch)
    if (!Mix_Playing(ch)) channel = ch;
  if (!sound || channel < 0) {
    ++m.dropped;
    return;
  }
  Voice& v = *m.voices[static_cast<size_t>(channel)];
  v.sound = sound;
  v.volume = std::clamp(request.volume, 0.f, 1.f);
  v.position.store(0);
  v.startedAt.store(-1);
  m.Reduck(channel);
  v.ramp.Jump(v.target.load());
  v.jumpTo.store(-1.f);
  Mix_RegisterEffect(channel, VoiceEffect, VoiceDone, &v);
  if (m.options.trace) {
    v.traceName = std::string(name);
    v.traceFrame = request.frame;
    v.traceAsked = m.mixed.load(std::memory_order_relaxed);
  }
  Mix_PlayChannel(channel, sound->chunk, 0);
}

void MixerPlayer::SetMusicOn(bool on) {
  Impl& m = *impl_;
  m.musicOn = on;
  if (!m.open) return;
  if (on) {
    m.StartMusic();
  } else {
    m.musicOffAt = SDL_GetTicks();
  }
  m.Reduck();
}

void MixerPlayer::SetEffectsOn(bool on) {
  Impl& m = *impl_;
  m.effectsOn = on;
  if (m.open) m.Reduck();  // sounding effects fade out in a couple of milliseconds
}

void MixerPlayer::EndFrame() {
  Impl& m = *impl_;
  if (!m.open) return;
  for (auto& v : m.voices) {
    if (v->traceName.empty() || v->startedAt.load() < 0) continue;
    Log::Info("audio: '" + v->traceName + "' asked in frame " + std::to_string(v->traceFrame) + " at output frame " +
              std::to_string(v->traceAsked) + ", sounding from output frame " + std::to_string(v->startedAt.load()));
    v->traceName.clear();
  }
  if (!m.musicOn && m.musicPlaying && SDL_GetTicks() - m.musicOffAt > kMusicStopMs) {
    Mix_HaltChannel(kMusicChannel);
    m.musicPlaying = false;
  }
  m.Reduck();
}

void MixerPlayer::Pause(bool paused) {
  if (!impl_->open) return;
  if (paused)
    Mix_Pause(-1);
  else
    Mix_Resume(-1);
}

void MixerPlayer::Close() {
  Impl& m = *impl_;
  if (!m.open) return;
  // Down to silence before the output stops, so the last thing heard is not a cut.
  Mix_Resume(-1);
  for (auto& v : m.voices) v->target.store(0.f);
  SDL_Delay(kCloseFadeMs);
  Mix_HaltChannel(-1);
  m.effects.clear();
  m.music.reset();
  Mix_CloseAudio();
  // Only once the output has stopped, so the count holds every block up to the last one.
  Mix_SetPostMix(nullptr, nullptr);
  // The device may write a block or two (silence) before the count is installed at open: with
  // the whole count, a trace reader lines output frames up with what the device wrote.
  if (m.options.trace) Log::Info("audio: " + std::to_string(m.mixed.load()) + " output frames mixed in all");
  m.voices.clear();
  m.open = false;
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

uint64_t MixerPlayer::MixedFrames() const { return impl_->mixed.load(); }

uint64_t MixerPlayer::DroppedEffects() const { return impl_->dropped; }

}  // namespace engine
