// A music loop as numbers and notes: a tempo, instruments made of the effects' tones, and a
// few tracks, each a row of steps for one instrument. Rendered once into one loop of samples
// (MusicLoop.h).
//
// A track's notes are steps separated by spaces ('|' may separate bars and is skipped):
//   C4, F#3, Bb2   a note (letter, optional # or b, octave; A4 is 440 Hz)
//   x              the instrument's own frequency (drums)
//   -              the note before goes on for one more step
//   .              a rest
// A section is as long as its longest track; a shorter track repeats, so its length must
// divide the longest.
//
// Music with sections: `sections` names rows of tracks, and each of `pieces` plays sections in
// its order and then starts again, so a piece runs as long as all its sections before it
// repeats while only the distinct sections are rendered. A note that rings past the end of its
// section goes on over the next one. Without sections, `tracks` are one section and one piece,
// both named "main".
#pragma once

#include "engine/audio/ToneParams.h"

#include <string>
#include <string_view>
#include <vector>

namespace engine::audio {

struct MusicInstrument {
  std::string name;
  // `frequency` is the pitch of an 'x' step; a note step replaces it. The sustain is set by
  // the length of each note (its attack and decay stay as given).
  ToneParams tone;
};

struct MusicTrack {
  std::string instrument;
  float gain = 1.f;
  std::string notes;
};

struct MusicSection {
  std::string name;
  std::vector<MusicTrack> tracks;
};

struct MusicPiece {
  std::string name;
  std::vector<std::string> sections;  // in the order they play
};

struct MusicParams {
  float tempo = 110.f;   // beats per minute
  int stepsPerBeat = 4;  // 4: a step is a sixteenth note in 4/4
  float peak = 0.3f;     // the loop's loudest sample, 0..1 of full scale
  std::vector<MusicInstrument> instruments;
  std::vector<MusicTrack> tracks;
  std::vector<MusicSection> sections;
  std::vector<MusicPiece> pieces;
};

// `music`'s sections and pieces, with bare `tracks` made the section and piece "main".
std::vector<MusicSection> SectionsOf(const MusicParams& music);
std::vector<MusicPiece> PiecesOf(const MusicParams& music);
// Seconds a piece plays before it repeats.
float PieceSeconds(const MusicParams& music, const MusicPiece& piece);

// One step of a track.
struct MusicStep {
  enum class Kind { Rest, Hold, Note, Own };
  Kind kind = Kind::Rest;
  float frequency = 0.f;  // Note only
};

// The steps of `notes`, or an error naming the step ("step 5: 'H4' is not a note").
std::vector<MusicStep> ParseSteps(std::string_view notes, std::string& error);
// The frequency of a note name such as "C4" or "F#3", or 0 when it is not one.
float NoteFrequency(std::string_view name);

// Why the music cannot be rendered (an unknown instrument, a bad step, track lengths that do
// not divide, a piece naming no section...), or empty when it can.
std::string CheckMusic(const MusicParams& music);

}  // namespace engine::audio
