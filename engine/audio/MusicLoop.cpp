#include "engine/audio/MusicLoop.h"

#include "engine/audio/Synth.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <numbers>
#include <stdexcept>
#include <tuple>

namespace engine::audio {
namespace {

struct Steps {
  std::vector<std::vector<MusicStep>> perTrack;
  size_t longest = 0;
};

Steps TrackSteps(const MusicParams& music) {
  Steps s;
  for (const MusicTrack& track : music.tracks) {
    std::string error;
    s.perTrack.push_back(ParseSteps(track.notes, error));
    s.longest = std::max(s.longest, s.perTrack.back().size());
  }
  return s;
}

double StepSeconds(const MusicParams& music) {
  return 60.0 / (static_cast<double>(music.tempo) * static_cast<double>(music.stepsPerBeat));
}

size_t StepStart(size_t step, double stepSeconds, int sampleRate) {
  return static_cast<size_t>(std::llround(static_cast<double>(step) * stepSeconds * sampleRate));
}

}  // namespace

size_t MusicLoopLength(const MusicParams& music, int sampleRate) {
  return StepStart(TrackSteps(music).longest, StepSeconds(music), sampleRate);
}

std::vector<float> RenderMusicLoop(const MusicParams& music, int sampleRate) {
  if (std::string why = CheckMusic(music); !why.empty()) throw std::invalid_argument(why);
  const Steps steps = TrackSteps(music);
  const double stepSeconds = StepSeconds(music);
  const size_t loopLength = StepStart(steps.longest, stepSeconds, sampleRate);
  std::vector<float> loop(loopLength, 0.f);

  // A loop repeats the same few notes many times (a drum hit, a bass note): each distinct
  // (instrument, pitch, length) is rendered once and mixed in wherever it plays.
  std::map<std::tuple<size_t, float, size_t>, std::vector<float>> rendered;
  std::vector<float> scratch;

  for (size_t t = 0; t < music.tracks.size(); ++t) {
    const MusicTrack& track = music.tracks[t];
    size_t instrumentIndex = 0;
    while (music.instruments[instrumentIndex].name != track.instrument) ++instrumentIndex;
    const ToneParams& instrument = music.instruments[instrumentIndex].tone;
    const std::vector<MusicStep>& row = steps.perTrack[t];
    const size_t repeats = steps.longest / row.size();

    for (size_t i = 0; i < row.size(); ++i) {
      if (row[i].kind != MusicStep::Kind::Note && row[i].kind != MusicStep::Kind::Own) continue;
      size_t length = 1;
      while (length < row.size() && row[(i + length) % row.size()].kind == MusicStep::Kind::Hold) ++length;
      const float frequency = row[i].kind == MusicStep::Kind::Note ? row[i].frequency : instrument.frequency;

      auto [it, added] = rendered.try_emplace({instrumentIndex, frequency, length});
      if (added) {
        ToneParams tone = instrument;
        tone.delay = 0.f;
        tone.frequency = frequency;
        tone.sustain = std::max(0.f, static_cast<float>(static_cast<double>(length) * stepSeconds) - tone.attack);
        it->second.assign(static_cast<size_t>(std::ceil(ToneEnd(tone) * static_cast<float>(sampleRate))), 0.f);
        AddTone(tone, sampleRate, it->second.data(), it->second.size());
      }
      const std::vector<float>& note = it->second;
      const float gain = track.gain;  // a local: the compiler need not fear it in the loop below
      for (size_t r = 0; r < repeats; ++r) {
        size_t at = StepStart(i + r * row.size(), stepSeconds, sampleRate) % loopLength;
        // In runs up to the loop's end, then on from its start.
        for (size_t done = 0; done < note.size();) {
          const size_t run = std::min(note.size() - done, loopLength - at);
          float* to = loop.data() + at;
          const float* from = note.data() + done;
          for (size_t k = 0; k < run; ++k) to[k] += from[k] * gain;
          done += run;
          at = 0;
        }
      }
    }
  }

  // The offset filter runs around the loop twice and keeps the second lap, so its state at
  // the loop's end is the one its start continues from.
  const float r = 1.f - 2.f * std::numbers::pi_v<float> * 20.f / static_cast<float>(sampleRate);
  float previousIn = 0.f, previousOut = 0.f;
  for (int lap = 0; lap < 2; ++lap) {
    for (float& s : loop) {
      const float out = s - previousIn + r * previousOut;
      previousIn = s;
      previousOut = out;
      if (lap == 1) s = out;
    }
  }
  ScaleToPeak(loop, music.peak);
  return loop;
}

}  // namespace engine::audio
