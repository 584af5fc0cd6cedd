#include "engine/audio/Mixer.h"

#include "engine/audio/SoundBank.h"
#include "engine/audio/Synth.h"

#include <algorithm>
#include <cmath>

namespace engine::audio {
namespace {

// Pitches are kept in quarter semitones: finer than anyone hears, coarse enough that a
// jittered sound needs a handful of copies.
constexpr float kPitchSteps = 4.f;

}  // namespace

struct Mixer::Voice {
  const RenderedSound* sound = nullptr;
  std::string name;
  float volume = 1.f;
  size_t position = 0;
  bool started = false;  // its first block is mixed
  bool ducks = false;    // it is the one holding the others down
  int64_t tag = 0;
  uint64_t asked = 0;
  Ramp ramp;
};

float Mixer::Ramp::Step(float down, float up) {
  if (current > target)
    current = std::max(target, current - down);
  else if (current < target)
    current = std::min(target, current + up);
  return current;
}

Mixer::Mixer(const SoundBank& bank, MixerSettings settings)
    : bank_(bank), settings_(settings), rate_(bank.SampleRate()) {
  for (int i = 0; i < settings_.voices; ++i) voices_.push_back(std::make_unique<Voice>());
  // The music swells in rather than starting at full level.
  musicRamp_.current = 0.f;
  musicRamp_.target = 1.f;
}

Mixer::~Mixer() = default;

float Mixer::PerFrame(float seconds) const { return 1.f / std::max(1.f, seconds * static_cast<float>(rate_)); }

const RenderedSound* Mixer::Find(std::string_view name, float semitones) {
  const int step = static_cast<int>(std::lround(semitones * kPitchSteps));
  const RenderedSound* base = bank_.Effect(name);
  if (!base) return nullptr;
  if (step == 0) return base;
  auto byName = pitched_.find(name);
  if (byName == pitched_.end()) byName = pitched_.emplace(std::string(name), std::map<int, std::unique_ptr<RenderedSound>>{}).first;
  auto& pitches = byName->second;
  auto it = pitches.find(step);
  if (it == pitches.end())
    it = pitches
             .emplace(step, std::make_unique<RenderedSound>(Repitch(base->Samples(), static_cast<float>(step) / kPitchSteps)))
             .first;
  return it->second.get();
}

bool Mixer::Play(std::string_view name, const MixRequest& request, int64_t tag) {
  if (!effectsOn_) return false;
  const RenderedSound* sound = Find(name, request.semitones);
  Voice* free = nullptr;
  for (auto& v : voices_)
    if (!v->sound) {
      free = v.get();
      break;
    }
  if (!sound || !free) {
    ++dropped_;
    return false;
  }
  free->sound = sound;
  free->name = std::string(name);
  free->volume = std::clamp(request.volume, 0.f, 1.f);
  free->position = 0;
  free->started = false;
  free->tag = tag;
  free->asked = mixed_;
  free->ducks = false;
  if (request.duckSeconds > 0.f && request.duckGain < 1.f) {
    // The latest duck wins: one kill after another holds the fight down for the last one.
    for (auto& v : voices_) v->ducks = false;
    free->ducks = true;
    ducked_ = true;
    duckGain_ = std::clamp(request.duckGain, 0.f, 1.f);
    duckUntil_ = mixed_ + static_cast<uint64_t>(request.duckSeconds * static_cast<float>(rate_));
  }
  Reduck();
  // It starts right at its share.
  free->ramp.current = free->ramp.target;
  if (free->ducks) {
    // The rest steps back at once, so the room the duck gives is there from the first sample:
    // the step in the music is under the onset of the moment that asked for it.
    musicRamp_.target = musicOn_ ? musicGain_ : 0.f;
    musicRamp_.current = std::min(musicRamp_.current, musicRamp_.target);
    for (auto& v : voices_)
      if (v->sound) v->ramp.current = std::min(v->ramp.current, v->ramp.target);
  }
  return true;
}

void Mixer::Reduck() {
  float effectPeaks = 0.f;
  for (auto& v : voices_) {
    if (!v->sound) continue;
    // Effects fading out because they were switched off make no one step back.
    if (!effectsOn_) continue;
    const float duck = ducked_ && !v->ducks ? duckGain_ : 1.f;
    effectPeaks += v->sound->PeakFrom(v->position) * v->volume * duck;
  }
  const RenderedMusic* music = bank_.Music();
  // Under a duck the music leaves the room it no longer takes: the moment that ducks is the
  // loudest of the mix.
  const float musicPeak = musicOn_ && music ? music->peak * (ducked_ ? duckGain_ : 1.f) : 0.f;
  const MixGains gains = DuckingGains(effectPeaks, musicPeak, settings_.ducking);
  for (auto& v : voices_) {
    if (!v->sound) continue;
    const float duck = ducked_ && !v->ducks ? duckGain_ : 1.f;
    v->ramp.target = effectsOn_ ? gains.effects * v->volume * duck : 0.f;
  }
  musicGain_ = gains.music * (ducked_ ? duckGain_ : 1.f);
}

void Mixer::SetMusicOn(bool on) {
  musicOn_ = on;
  Reduck();
}

void Mixer::SetEffectsOn(bool on) {
  effectsOn_ = on;
  Reduck();  // sounding effects fade out in a couple of milliseconds
}

void Mixer::SetPiece(std::string_view name) {
  const RenderedMusic* music = bank_.Music();
  if (!music) return;
  for (size_t i = 0; i < music->pieces.size(); ++i)
    if (music->pieces[i].name == name) {
      nextPiece_ = i;
      if (!musicStarted_) piece_ = i;
    }
}

const std::string& Mixer::Piece() const {
  static const std::string none;
  const RenderedMusic* music = bank_.Music();
  return music && piece_ < music->pieces.size() ? music->pieces[piece_].name : none;
}

void Mixer::FadeOut(bool out) { master_.target = out ? 0.f : 1.f; }

void Mixer::MixMusic(float* out, size_t frames) {
  const RenderedMusic* music = bank_.Music();
  const float down = PerFrame(settings_.musicFall), up = PerFrame(settings_.musicRise);
  musicRamp_.target = musicOn_ ? musicGain_ : 0.f;
  if (!music || music->pieces.empty()) return;
  if (!musicStarted_) {
    if (!musicOn_) return;
    musicStarted_ = true;
    piece_ = nextPiece_;
    orderIndex_ = 0;
    sectionPos_ = 0;
    previousSection_ = -1;
    musicRamp_.current = 0.f;
  }
  for (size_t f = 0; f < frames; ++f) {
    const MusicPieceOrder& piece = music->pieces[piece_];
    const MusicSectionSound& section = music->sections[piece.sections[orderIndex_]];
    if (sectionPos_ >= section.body) {
      // On to the next section; this one's tail rings on under it.
      previousSection_ = static_cast<int64_t>(piece.sections[orderIndex_]);
      previousPos_ = sectionPos_;
      sectionPos_ = 0;
      if (nextPiece_ != piece_) {
        piece_ = nextPiece_;
        orderIndex_ = 0;
      } else {
        orderIndex_ = (orderIndex_ + 1) % piece.sections.size();
      }
      --f;
      continue;
    }
    float v = section.samples[sectionPos_++];
    if (previousSection_ >= 0) {
      const MusicSectionSound& before = music->sections[static_cast<size_t>(previousSection_)];
      if (previousPos_ < before.samples.size())
        v += before.samples[previousPos_++];
      else
        previousSection_ = -1;
    }
    out[f] += v * musicRamp_.Step(down, up);
  }
  // Switched off and faded out: it starts again from the top when switched on.
  if (!musicOn_ && musicRamp_.current <= 0.f) musicStarted_ = false;
}

void Mixer::Mix(int16_t* out, size_t frames) {
  if (ducked_ && mixed_ >= duckUntil_) {
    ducked_ = false;
    for (auto& v : voices_) v->ducks = false;
  }
  // Voices that ended in the last block give their room back.
  Reduck();
  scratch_.assign(frames, 0.f);
  float* acc = scratch_.data();
  const float effectDown = PerFrame(settings_.effectFall), effectUp = PerFrame(settings_.effectRise);
  for (auto& v : voices_) {
    if (!v->sound) continue;
    if (!v->started) {
      v->started = true;
      starts_.push_back({v->name, v->tag, v->asked, mixed_});
    }
    const std::vector<float>& samples = v->sound->Samples();
    const size_t run = std::min(frames, samples.size() - std::min(samples.size(), v->position));
    const float* from = samples.data() + v->position;
    for (size_t f = 0; f < run; ++f) acc[f] += from[f] * v->ramp.Step(effectDown, effectUp);
    v->position += run;
    if (v->position >= samples.size()) v->sound = nullptr;
  }
  MixMusic(acc, frames);
  const float masterDown = PerFrame(settings_.masterFall), masterUp = masterDown;
  for (size_t f = 0; f < frames; ++f) {
    const float v = std::clamp(acc[f] * master_.Step(masterDown, masterUp), -1.f, 1.f);
    const auto s = static_cast<int16_t>(std::lround(v * 32767.f));
    out[2 * f] = s;
    out[2 * f + 1] = s;
  }
  mixed_ += frames;
}

std::vector<MixStart> Mixer::TakeStarts() {
  std::vector<MixStart> out;
  out.swap(starts_);
  return out;
}

}  // namespace engine::audio
