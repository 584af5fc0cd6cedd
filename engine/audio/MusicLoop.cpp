#include "engine/audio/MusicLoop.h"

#include "engine/audio/Synth.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <numbers>
#include <stdexcept>
#include <system_error>
#include <thread>
#include <tuple>

namespace engine::audio {
namespace {

struct Steps {
  std::vector<std::vector<MusicStep>> perTrack;
  size_t longest = 0;
};

Steps TrackSteps(const std::vector<MusicTrack>& tracks) {
  Steps s;
  for (const MusicTrack& track : tracks) {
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

// The notes of `tracks` mixed into `out`, unscaled. Wrapped: as a loop of `length` samples
// (what rings past the end goes on at the start); unwrapped: `out` grows to hold every tail.
// Each distinct (instrument, pitch, length) rendered once, shared by the sections a caller renders.
using NoteCache = std::map<std::tuple<size_t, float, size_t>, std::vector<float>>;

void MixTracks(const MusicParams& music, const std::vector<MusicTrack>& tracks, int sampleRate, bool wrap,
               std::vector<float>& out, size_t& length, NoteCache& rendered) {
  const Steps steps = TrackSteps(tracks);
  const double stepSeconds = StepSeconds(music);
  length = StepStart(steps.longest, stepSeconds, sampleRate);
  out.assign(length, 0.f);

  // A loop repeats the same few notes many times (a drum hit, a bass note): each distinct
  // (instrument, pitch, length) is rendered once and mixed in wherever it plays.

  for (size_t t = 0; t < tracks.size(); ++t) {
    const MusicTrack& track = tracks[t];
    size_t instrumentIndex = 0;
    while (music.instruments[instrumentIndex].name != track.instrument) ++instrumentIndex;
    const ToneParams& instrument = music.instruments[instrumentIndex].tone;
    const std::vector<MusicStep>& row = steps.perTrack[t];
    const size_t repeats = steps.longest / row.size();

    for (size_t i = 0; i < row.size(); ++i) {
      if (row[i].kind != MusicStep::Kind::Note && row[i].kind != MusicStep::Kind::Own) continue;
      size_t held = 1;
      while (held < row.size() && row[(i + held) % row.size()].kind == MusicStep::Kind::Hold) ++held;
      const float frequency = row[i].kind == MusicStep::Kind::Note ? row[i].frequency : instrument.frequency;

      auto [it, added] = rendered.try_emplace({instrumentIndex, frequency, held});
      if (added) {
        ToneParams tone = instrument;
        tone.delay = 0.f;
        tone.frequency = frequency;
        tone.sustain = std::max(0.f, static_cast<float>(static_cast<double>(held) * stepSeconds) - tone.attack);
        it->second.assign(static_cast<size_t>(std::ceil(ToneEnd(tone) * static_cast<float>(sampleRate))), 0.f);
        AddTone(tone, sampleRate, it->second.data(), it->second.size());
      }
      const std::vector<float>& note = it->second;
      const float gain = track.gain;  // a local: the compiler need not fear it in the loop below
      for (size_t r = 0; r < repeats; ++r) {
        size_t at = StepStart(i + r * row.size(), stepSeconds, sampleRate);
        if (!wrap) {
          if (out.size() < at + note.size()) out.resize(at + note.size(), 0.f);
          float* to = out.data() + at;
          for (size_t k = 0; k < note.size(); ++k) to[k] += note[k] * gain;
          continue;
        }
        at %= length;
        // In runs up to the loop's end, then on from its start.
        for (size_t done = 0; done < note.size();) {
          const size_t run = std::min(note.size() - done, length - at);
          float* to = out.data() + at;
          const float* from = note.data() + done;
          for (size_t k = 0; k < run; ++k) to[k] += from[k] * gain;
          done += run;
          at = 0;
        }
      }
    }
  }
}

}  // namespace

size_t MusicLoopLength(const MusicParams& music, int sampleRate) {
  return StepStart(TrackSteps(music.tracks).longest, StepSeconds(music), sampleRate);
}

std::vector<float> RenderMusicLoop(const MusicParams& music, int sampleRate) {
  if (std::string why = CheckMusic(music); !why.empty()) throw std::invalid_argument(why);
  if (music.tracks.empty()) throw std::invalid_argument("music with sections is rendered by RenderMusic, section by section");
  std::vector<float> loop;
  size_t loopLength = 0;
  NoteCache notes;
  MixTracks(music, music.tracks, sampleRate, /*wrap=*/true, loop, loopLength, notes);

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

namespace engine::audio {

RenderedMusic RenderMusic(const MusicParams& music, int sampleRate) {
  if (std::string why = CheckMusic(music); !why.empty()) throw std::invalid_argument(why);
  RenderedMusic out;
  const std::vector<MusicSection> sections = SectionsOf(music);
  out.sections.resize(sections.size());
  // The sections share nothing: they are rendered side by side on the cores there are (one
  // after another where no thread can be started, as in a browser page without them).
  const auto render = [&](size_t first, size_t step) {
    NoteCache notes;
    for (size_t i = first; i < sections.size(); i += step) {
      MusicSectionSound& sound = out.sections[i];
      sound.name = sections[i].name;
      MixTracks(music, sections[i].tracks, sampleRate, /*wrap=*/false, sound.samples, sound.body, notes);
      RemoveDc(sound.samples, sampleRate);
    }
  };
  const size_t workers = std::min<size_t>(sections.size(), std::clamp<size_t>(std::thread::hardware_concurrency(), 1, 4));
  std::vector<std::thread> threads;
  size_t started = 1;
  try {
    for (; started < workers; ++started) threads.emplace_back(render, started, workers);
  } catch (const std::system_error&) {
  }
  render(0, workers);
  for (auto& t : threads) t.join();
  // What a thread that could not start would have done.
  for (size_t i = started; i < workers; ++i) render(i, workers);
  float loudest = 0.f;
  for (const MusicSectionSound& section : out.sections)
    for (float v : section.samples) loudest = std::max(loudest, std::fabs(v));
  // One scale for all: a section keeps its level against the others.
  const float scale = loudest > 0.f ? music.peak / loudest : 0.f;
  for (MusicSectionSound& section : out.sections)
    for (float& v : section.samples) v *= scale;
  out.peak = loudest > 0.f ? music.peak : 0.f;
  for (const MusicPiece& piece : PiecesOf(music)) {
    MusicPieceOrder order;
    order.name = piece.name;
    for (const std::string& name : piece.sections)
      for (size_t i = 0; i < sections.size(); ++i)
        if (sections[i].name == name) order.sections.push_back(i);
    out.pieces.push_back(std::move(order));
  }
  return out;
}

const MusicPieceOrder* RenderedMusic::Piece(std::string_view name) const {
  for (const MusicPieceOrder& piece : pieces)
    if (piece.name == name) return &piece;
  return nullptr;
}

}  // namespace engine::audio
