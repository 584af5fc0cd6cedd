/*
 * Turns note text into steps and frequencies, and decides whether a score can be rendered at all.
 * CheckMusic goes from the outside in: global numbers, instruments, then each section's tracks,
 * then the pieces, and stops at the first fault with a message naming the place. Later checks
 * divide by values that earlier ones have bounded, so their order matters. SectionsOf and PiecesOf
 * give bare tracks the same shape as sectioned music, so one path serves both. The renderers throw
 * on a non-empty result and afterwards rely on what was checked here.
 */
#include "engine/audio/MusicParams.h"

#include "engine/audio/EffectParams.h"

#include <algorithm>
#include <cmath>

namespace engine::audio {

// Returns 0 for anything that is not a letter, an optional # or b, and one octave digit;
// ParseSteps takes that 0 as "not a note". Bb2: B is 11, the flat makes it 10, so 12 * 3 + 10 =
// 46, and 23 semitones below A4 (69, 440 Hz) gives about 116.5 Hz.
float NoteFrequency(std::string_view name) {
  static constexpr int kLetters[7] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G from C
  if (name.size() < 2 || name[0] < 'A' || name[0] > 'G') return 0.f;
  int pitchClass = kLetters[name[0] - 'A'];
  size_t i = 1;
  // An accidental may leave 0..11: Cb4 becomes 59, the same pitch as B3, without special handling.
  if (name[i] == '#') {
    ++pitchClass;
    ++i;
  } else if (name[i] == 'b') {
    --pitchClass;
    ++i;
  }
  // The length is compared first, so "C#" with no octave returns before name[i] is read past the
  // end.
  if (i + 1 != name.size() || name[i] < '0' || name[i] > '9') return 0.f;
  const int octave = name[i] - '0';
  const int midi = 12 * (octave + 1) + pitchClass;
  return 440.f * std::exp2(static_cast<float>(midi - 69) / 12.f);
}

// `error` is written only on failure and never cleared, so callers pass an empty string. An empty
// result alone is ambiguous: it means either a bad token or no steps. Bar lines merely separate:
// "C4 - | x ." is four steps.
std::vector<MusicStep> ParseSteps(std::string_view notes, std::string& error) {
  std::vector<MusicStep> steps;
  size_t i = 0;
  while (i < notes.size()) {
    if (notes[i] == ' ' || notes[i] == '\t' || notes[i] == '\n' || notes[i] == '|') {
      ++i;
      continue;
    }
    size_t end = i;
    while (end < notes.size() && notes[end] != ' ' && notes[end] != '\t' && notes[end] != '\n' && notes[end] != '|')
      ++end;
    const std::string_view token = notes.substr(i, end - i);
    i = end;
    MusicStep step;
    if (token == ".") {
      step.kind = MusicStep::Kind::Rest;
    } else if (token == "-") {
      step.kind = MusicStep::Kind::Hold;
    } else if (token == "x") {
      step.kind = MusicStep::Kind::Own;
    } else if (const float f = NoteFrequency(token); f > 0.f) {
      step.kind = MusicStep::Kind::Note;
      step.frequency = f;
    } else {
      error = "step " + std::to_string(steps.size() + 1) + ": '" + std::string(token.substr(0, 16)) +
              "' is not a note (C4, F#3, Bb2), x, - or .";
      return {};
    }
    steps.push_back(step);
  }
  return steps;
}

namespace {

// A row that does not parse counts as zero steps here, since the error is dropped; CheckMusic gets
// here only after CheckTracks has accepted every section.
size_t SectionSteps(const std::vector<MusicTrack>& tracks) {
  size_t longest = 0;
  for (const MusicTrack& track : tracks) {
    std::string error;
    longest = std::max(longest, ParseSteps(track.notes, error).size());
  }
  return longest;
}

std::string CheckTracks(const MusicParams& music, const std::vector<MusicTrack>& tracks) {
  if (tracks.empty()) return "tracks must hold at least one track";
  size_t longest = 0;
  std::vector<size_t> lengths;
  for (size_t i = 0; i < tracks.size(); ++i) {
    const MusicTrack& track = tracks[i];
    const std::string where = "tracks[" + std::to_string(i) + "] (" + track.instrument + ")";
    bool known = false;
    for (const MusicInstrument& instrument : music.instruments) known = known || instrument.name == track.instrument;
    // The renderer's InstrumentIndex searches by name with no end test, so an unknown instrument
    // must be stopped here.
    if (!known) return where + ": no instrument is named '" + track.instrument + "'";
    // Written as a negated range so that NaN, which fails every comparison, is refused too.
    if (!(track.gain >= 0.f && track.gain <= 4.f)) return where + ": gain must be from 0 to 4";
    std::string error;
    const std::vector<MusicStep> steps = ParseSteps(track.notes, error);
    if (!error.empty()) return where + ".notes: " + error;
    // An empty row would make the modulo below, and the repeat count in MixTracks, divide by zero.
    if (steps.empty()) return where + ".notes: no steps";
    lengths.push_back(steps.size());
    longest = std::max(longest, steps.size());
  }
  // Shorter rows repeat to fill the longest, so they must fit a whole number of times: 4 steps
  // against 16 play four times, while 6 against 16 would leave 4 over.
  for (size_t i = 0; i < lengths.size(); ++i)
    if (longest % lengths[i] != 0)
      return "tracks[" + std::to_string(i) + "] (" + tracks[i].instrument + ") has " + std::to_string(lengths[i]) +
             " steps, which does not divide the longest track's " + std::to_string(longest);
  // 64 steps at tempo 120 with 4 steps per beat last 64 * 60 / 480 = 8 seconds.
  const float seconds = static_cast<float>(longest) * 60.f / (music.tempo * static_cast<float>(music.stepsPerBeat));
  if (seconds > 120.f) return "the loop is " + std::to_string(static_cast<int>(seconds)) + " s long; two minutes at most";
  return {};
}

}  // namespace

std::vector<MusicSection> SectionsOf(const MusicParams& music) {
  if (!music.sections.empty()) return music.sections;
  return {MusicSection{"main", music.tracks}};
}

// Sections without pieces yield an empty list rather than a default order, which CheckMusic then
// refuses.
std::vector<MusicPiece> PiecesOf(const MusicParams& music) {
  if (!music.pieces.empty() || !music.sections.empty()) return music.pieces;
  return {MusicPiece{"main", {"main"}}};
}

// A section listed twice counts twice. Unknown names add nothing, and the ringing tail after the
// last step is not included.
float PieceSeconds(const MusicParams& music, const MusicPiece& piece) {
  const std::vector<MusicSection> sections = SectionsOf(music);
  size_t steps = 0;
  for (const std::string& name : piece.sections)
    for (const MusicSection& section : sections)
      if (section.name == name) steps += SectionSteps(section.tracks);
  return static_cast<float>(steps) * 60.f / (music.tempo * static_cast<float>(music.stepsPerBeat));
}

std::string CheckMusic(const MusicParams& music) {
  if (!(music.tempo >= 20.f && music.tempo <= 400.f)) return "tempo must be from 20 to 400 beats per minute";
  if (music.stepsPerBeat < 1 || music.stepsPerBeat > 16) return "stepsPerBeat must be from 1 to 16";
  if (!(music.peak >= 0.f && music.peak <= 1.f)) return "peak must be from 0 to 1";
  for (size_t i = 0; i < music.instruments.size(); ++i) {
    const MusicInstrument& instrument = music.instruments[i];
    const std::string where = "instruments[" + std::to_string(i) + "] '" + instrument.name + "'";
    if (instrument.name.empty()) return where + ": needs a name";
    for (size_t j = 0; j < i; ++j)
      if (music.instruments[j].name == instrument.name) return where + ": the name is used twice";
    if (std::string why = CheckTone(instrument.tone); !why.empty()) return where + ": " + why;
  }
  if (!music.tracks.empty() && !music.sections.empty()) return "tracks and sections: one or the other";
  if (music.tracks.empty() && music.sections.empty()) return "tracks must hold at least one track";
  const std::vector<MusicSection> sections = SectionsOf(music);
  for (size_t s = 0; s < sections.size(); ++s) {
    const MusicSection& section = sections[s];
    // Bare tracks keep the messages they always had.
    const std::string prefix = music.sections.empty() ? "" : "sections[" + std::to_string(s) + "] '" + section.name + "': ";
    if (section.name.empty()) return prefix + "needs a name";
    for (size_t j = 0; j < s; ++j)
      if (sections[j].name == section.name) return prefix + "the name is used twice";
    if (std::string why = CheckTracks(music, section.tracks); !why.empty()) return prefix + why;
  }
  const std::vector<MusicPiece> pieces = PiecesOf(music);
  if (pieces.empty()) return "pieces must hold at least one piece";
  for (size_t p = 0; p < pieces.size(); ++p) {
    const MusicPiece& piece = pieces[p];
    const std::string where = "pieces[" + std::to_string(p) + "] '" + piece.name + "'";
    if (piece.name.empty()) return where + ": needs a name";
    for (size_t j = 0; j < p; ++j)
      if (pieces[j].name == piece.name) return where + ": the name is used twice";
    // The mixer indexes a piece's order and wraps around by its size, so an empty order cannot be
    // played.
    if (piece.sections.empty()) return where + ": needs at least one section";
    for (const std::string& name : piece.sections) {
      bool known = false;
      for (const MusicSection& section : sections) known = known || section.name == name;
      // RenderMusic turns names into indices and silently skips one that matches nothing, so a
      // misspelt section has to be caught here.
      if (!known) return where + ": no section is named '" + name + "'";
    }
    const float seconds = PieceSeconds(music, piece);
    if (seconds > 600.f) return where + " is " + std::to_string(static_cast<int>(seconds)) + " s long; ten minutes at most";
  }
  return {};
}

}  // namespace engine::audio
