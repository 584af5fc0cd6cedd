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

// Each distinct (instrument, pitch, length) of a note rendered once: a score repeats the same
// few notes many times (a drum hit, a bass note), within a section and across the sections.
using NoteKey = std::tuple<size_t, float, size_t>;
using NoteCache = std::map<NoteKey, std::vector<float>>;

// Runs fn(0) .. fn(count - 1) side by side on the cores there are, up to four (one after
// another where no thread can be started, as in a browser page without them).
template <class Fn>
void SideBySide(size_t count, Fn&& fn) {
  const size_t workers = std::min<size_t>(count, std::clamp<size_t>(std::thread::hardware_concurrency(), 1, 4));
  const auto run = [&](size_t first) {
    for (size_t i = first; i < count; i += workers) fn(i);
  };
  std::vector<std::thread> threads;
  size_t started = 1;
  try {
    for (; started < workers; ++started) threads.emplace_back(run, started);
  } catch (const std::system_error&) {
  }
  if (workers > 0) run(0);
  for (auto& t : threads) t.join();
  // What a thread that could not start would have done.
  for (size_t i = started; i < workers; ++i) run(i);
}

size_t InstrumentIndex(const MusicParams& music, const std::string& name) {
  size_t i = 0;
  while (music.instruments[i].name != name) ++i;
  return i;
}

// Calls note(track, step, key) for every note a row of `tracks` starts, in the rows' order.
template <class Fn>
void ForEachNote(const MusicParams& music, const std::vector<MusicTrack>& tracks, const Steps& steps, Fn&& note) {
  for (size_t t = 0; t < tracks.size(); ++t) {
    const size_t instrumentIndex = InstrumentIndex(music, tracks[t].instrument);
    const ToneParams& instrument = music.instruments[instrumentIndex].tone;
    const std::vector<MusicStep>& row = steps.perTrack[t];
    for (size_t i = 0; i < row.size(); ++i) {
      if (row[i].kind != MusicStep::Kind::Note && row[i].kind != MusicStep::Kind::Own) continue;
      size_t held = 1;
      while (held < row.size() && row[(i + held) % row.size()].kind == MusicStep::Kind::Hold) ++held;
      const float frequency = row[i].kind == MusicStep::Kind::Note ? row[i].frequency : instrument.frequency;
      note(t, i, NoteKey{instrumentIndex, frequency, held});
    }
  }
}

// Adds an empty entry to `notes` for every note of `tracks` not there yet.
void CollectNotes(const MusicParams& music, const std::vector<MusicTrack>& tracks, NoteCache& notes) {
  ForEachNote(music, tracks, TrackSteps(tracks), [&](size_t, size_t, const NoteKey& key) { notes.try_emplace(key); });
}

// Renders every entry of `notes`, side by side: they share nothing.
void RenderNotes(const MusicParams& music, int sampleRate, NoteCache& notes) {
  std::vector<std::pair<const NoteKey, std::vector<float>>*> todo;
  for (auto& entry : notes) todo.push_back(&entry);
  const double stepSeconds = StepSeconds(music);
  SideBySide(todo.size(), [&](size_t n) {
    const auto& [key, samples] = *todo[n];
    const auto [instrumentIndex, frequency, held] = key;
    ToneParams tone = music.instruments[instrumentIndex].tone;
    tone.delay = 0.f;
    tone.frequency = frequency;
    tone.sustain = std::max(0.f, static_cast<float>(static_cast<double>(held) * stepSeconds) - tone.attack);
    todo[n]->second.assign(static_cast<size_t>(std::ceil(ToneEnd(tone) * static_cast<float>(sampleRate))), 0.f);
    AddTone(tone, sampleRate, todo[n]->second.data(), todo[n]->second.size());
  });
}

// The notes of `tracks` mixed into `out`, unscaled, from `notes` (which holds every one of
// them). Wrapped: as a loop of `length` samples (what rings past the end goes on at the
// start); unwrapped: `out` is long enough for every tail.
void MixTracks(const MusicParams& music, const std::vector<MusicTrack>& tracks, int sampleRate, bool wrap,
               std::vector<float>& out, size_t& length, const NoteCache& notes) {
  const Steps steps = TrackSteps(tracks);
  const double stepSeconds = StepSeconds(music);
  length = StepStart(steps.longest, stepSeconds, sampleRate);
  size_t size = length;
  if (!wrap)
    ForEachNote(music, tracks, steps, [&](size_t t, size_t i, const NoteKey& key) {
      const size_t rowSize = steps.perTrack[t].size();
      const size_t last = i + (steps.longest / rowSize - 1) * rowSize;
      size = std::max(size, StepStart(last, stepSeconds, sampleRate) + notes.at(key).size());
    });
  out.assign(size, 0.f);

  ForEachNote(music, tracks, steps, [&](size_t t, size_t i, const NoteKey& key) {
    const std::vector<float>& note = notes.at(key);
    const size_t rowSize = steps.perTrack[t].size();
    const size_t repeats = steps.longest / rowSize;
    const float gain = tracks[t].gain;  // a local: the compiler need not fear it in the loops below
    for (size_t r = 0; r < repeats; ++r) {
      size_t at = StepStart(i + r * rowSize, stepSeconds, sampleRate);
      if (!wrap) {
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
  });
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
  CollectNotes(music, music.tracks, notes);
  RenderNotes(music, sampleRate, notes);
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
  // Every distinct note of every section first, then the sections from them: both steps side
  // by side on the cores there are.
  NoteCache notes;
  for (const MusicSection& section : sections) CollectNotes(music, section.tracks, notes);
  RenderNotes(music, sampleRate, notes);
  std::vector<float> loudestOf(sections.size(), 0.f);
  SideBySide(sections.size(), [&](size_t i) {
    MusicSectionSound& sound = out.sections[i];
    sound.name = sections[i].name;
    MixTracks(music, sections[i].tracks, sampleRate, /*wrap=*/false, sound.samples, sound.body, notes);
    RemoveDc(sound.samples, sampleRate);
    for (float v : sound.samples) loudestOf[i] = std::max(loudestOf[i], std::fabs(v));
  });
  float loudest = 0.f;
  for (float v : loudestOf) loudest = std::max(loudest, v);
  // One scale for all: a section keeps its level against the others.
  const float scale = loudest > 0.f ? music.peak / loudest : 0.f;
  SideBySide(sections.size(), [&](size_t i) {
    for (float& v : out.sections[i].samples) v *= scale;
  });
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
