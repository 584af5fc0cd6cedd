// The music loop: its length from the tempo, notes where the steps put them, shorter tracks
// repeating, and the seam where the loop starts over, which must sound like any other moment.
#include "engine/audio/MusicLoop.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

using namespace engine::audio;

// At 48000 samples per second a step of 0.125 s is exactly 6000 samples, so the loop lengths
// expected below are whole numbers.
constexpr int kRate = 48000;

// Tests vary only the name, the wave and the decay. The short attack of 5 ms lets a note sound
// almost from the start of its step, which the narrow energy windows below rely on.
MusicInstrument Instrument(std::string name, Waveform wave, float decay) {
  MusicInstrument i;
  i.name = std::move(name);
  i.tone.wave = wave;
  i.tone.attack = 0.005f;
  i.tone.decay = decay;
  i.tone.frequency = 200.f;
  return i;
}

MusicParams Music(std::vector<MusicTrack> tracks) {
  MusicParams m;
  m.tempo = 120.f;
  m.stepsPerBeat = 4;  // a step is 0.125 s
  m.peak = 0.4f;
  m.instruments = {Instrument("lead", Waveform::Triangle, 0.05f), Instrument("pad", Waveform::Saw, 0.6f),
                   Instrument("drum", Waveform::Noise, 0.04f)};
  m.tracks = std::move(tracks);
  return m;
}

// Energy of `s` in [from, to) seconds, wrapping around the loop.
double Energy(const std::vector<float>& s, double from, double to) {
  // This is a plain sum of squares, not an average, so each threshold in the tests fits the length
  // of its own window.
  double e = 0.0;
  const auto a = static_cast<long>(from * kRate), b = static_cast<long>(to * kRate);
  const long n = static_cast<long>(s.size());
  for (long i = a; i < b; ++i) {
    // In C++ the remainder of a negative number is negative, so n is added and the remainder taken
    // again: with n = 96000, i = -1 reads sample 95999. The loop must not be empty when the window
    // is not.
    const float v = s[static_cast<size_t>(((i % n) + n) % n)];
    e += v * v;
  }
  return e;
}

TEST(MusicLoop, StepsAtTheTempoMakeTheLoopAndItsNotes) {
  // Bars are only separators and count as no step: four groups of four give 16 steps, and 16 *
  // 6000 = 96000 samples.
  const MusicParams m = Music({{"lead", 1.f, "C4 . . . | E4 - . . | G4 . . . | . . . ."}});
  const std::vector<float> loop = RenderMusicLoop(m, kRate);
  ASSERT_EQ(loop.size(), 96000u) << "16 steps of 0.125 s";
  EXPECT_EQ(MusicLoopLength(m, kRate), loop.size());
  float peak = 0.f;
  for (float v : loop) peak = std::max(peak, std::fabs(v));
  EXPECT_NEAR(peak, 0.4f, 1e-6f);
  // Sound where the notes are, silence where the last bar rests.
  EXPECT_GT(Energy(loop, 0.0, 0.1), 1.0);
  // E4 begins at step 4, which is 0.5 s, and its hold carries it to 0.75 s, so the window lies
  // wholly inside the note.
  EXPECT_GT(Energy(loop, 0.5, 0.7), 1.0);  // E4 held for two steps
  // C4 lasts one step and decays in 0.05 s, so it is over by 0.2 s, and the window closes before
  // E4 enters.
  EXPECT_LT(Energy(loop, 0.2, 0.45), 1e-3);
  EXPECT_LT(Energy(loop, 1.6, 2.0), 1e-3);
}

TEST(MusicLoop, AShorterTrackRepeatsAcrossTheLoop) {
  // The drum's four steps are played four times under the lead's sixteen. The longest track alone
  // sets the length of the loop.
  const std::vector<float> loop =
      RenderMusicLoop(Music({{"lead", 1.f, "C4 . . . . . . . . . . . . . . ."}, {"drum", 1.f, ". . x ."}}), kRate);
  ASSERT_EQ(loop.size(), 96000u);
  // The drum hits at steps 2, 6, 10 and 14.
  for (int step : {2, 6, 10, 14}) EXPECT_GT(Energy(loop, step * 0.125, step * 0.125 + 0.03), 0.5) << step;
  // From 0.5 s to 0.6875 s lies between the drum hits at 0.25 s and 0.75 s, long after the lead's
  // single note.
  EXPECT_LT(Energy(loop, 4 * 0.125, 5.5 * 0.125), 1e-3);
}

TEST(MusicLoop, TheSeamIsAsSmoothAsAnyOtherPairOfSamples) {
  // A long pad on the last step rings on into the first, where the loop starts over.
  const std::vector<float> loop = RenderMusicLoop(Music({{"pad", 1.f, "C3 - . . . . . E3"}}), kRate);
  // Eight steps of 6000 samples. E3 starts at 0.875 s and its decay alone is 0.6 s, so it runs
  // past the end of the loop at 1 s.
  ASSERT_EQ(loop.size(), 48000u);
  EXPECT_GT(Energy(loop, 0.0, 0.05), 1.0) << "the last note's tail is heard at the start";
  float largestStep = 0.f;
  for (size_t i = 1; i < loop.size(); ++i) largestStep = std::max(largestStep, std::fabs(loop[i] - loop[i - 1]));
  // The seam is the jump from the last sample to the first. It is held against the largest jump
  // inside the loop, not a fixed number, because a saw has steep steps of its own.
  EXPECT_LE(std::fabs(loop.front() - loop.back()), largestStep);
  double sum = 0.0;
  for (float v : loop) sum += v;
  EXPECT_LT(std::fabs(sum / static_cast<double>(loop.size())), 0.002) << "no offset";
}

// NoteFrequency answers 0 for what is not a note: an unknown letter, a missing octave, an octave
// of two digits or a small letter. The others are equal temperament from A4 = 440, such as C4 =
// 440 * 2^(-9/12) = 261.626.
TEST(MusicLoop, NotesAndStepsAreReadAsWritten) {
  struct Case {
    const char* name;
    float expected;
  };
  for (const Case& c : std::vector<Case>{{"A4", 440.f}, {"C4", 261.626f}, {"F#3", 184.997f}, {"Bb2", 116.541f},
                                         {"A0", 27.5f}, {"H4", 0.f}, {"C", 0.f}, {"C10", 0.f}, {"c4", 0.f}}) {
    SCOPED_TRACE(c.name);
    EXPECT_NEAR(NoteFrequency(c.name), c.expected, 0.01f);
  }
  std::string error;
  const auto steps = ParseSteps("C4 - . x | D4", error);
  ASSERT_EQ(error, "");
  // Five steps, since the bar between x and D4 is not counted.
  ASSERT_EQ(steps.size(), 5u);
  EXPECT_EQ(steps[1].kind, MusicStep::Kind::Hold);
  EXPECT_EQ(steps[2].kind, MusicStep::Kind::Rest);
  EXPECT_EQ(steps[3].kind, MusicStep::Kind::Own);
  EXPECT_NEAR(steps[4].frequency, 293.665f, 0.01f);
  // Steps in messages count from 1, so Q7 is step 3, while tracks and instruments are indexed from
  // 0.
  ParseSteps("C4 . Q7", error);
  EXPECT_EQ(error, "step 3: 'Q7' is not a note (C4, F#3, Bb2), x, - or .");
}

// CheckMusic returns the complaint as text, and RenderMusicLoop must throw for the same music.
// Each case breaks one rule, so the whole message can be compared.
TEST(MusicLoop, RefusesMusicThatCannotBeRendered) {
  struct Case {
    const char* name;
    MusicParams music;
    const char* message;
  };
  MusicParams slow = Music({{"lead", 1.f, "C4"}});
  slow.tempo = 5.f;
  MusicParams twice = Music({{"lead", 1.f, "C4"}});
  // The tracks stay valid here. Only the second "lead" is wrong, because a track finds its
  // instrument by name.
  twice.instruments.push_back(Instrument("lead", Waveform::Sine, 0.1f));
  const std::vector<Case> cases = {
      {"unknown instrument", Music({{"horn", 1.f, "C4"}}), "tracks[0] (horn): no instrument is named 'horn'"},
      {"bad step", Music({{"lead", 1.f, "C4 Z"}}), "tracks[0] (lead).notes: step 2: 'Z' is not a note (C4, F#3, Bb2), x, - or ."},
      {"no steps", Music({{"lead", 1.f, " | "}}), "tracks[0] (lead).notes: no steps"},
      {"lengths that do not divide", Music({{"lead", 1.f, "C4 . . ."}, {"drum", 1.f, "x . ."}}),
       "tracks[1] (drum) has 3 steps, which does not divide the longest track's 4"},
      {"no tracks", Music({}), "tracks must hold at least one track"},
      {"tempo", slow, "tempo must be from 20 to 400 beats per minute"},
      {"a name used twice", twice, "instruments[3] 'lead': the name is used twice"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(CheckMusic(c.music), c.message);
    EXPECT_THROW(RenderMusicLoop(c.music, kRate), std::invalid_argument);
  }
}

}  // namespace

namespace {

MusicParams WithSections(std::vector<MusicSection> sections) {
  MusicParams m = Music({});
  m.sections = std::move(sections);
  for (const MusicSection& s : m.sections) m.pieces.push_back({s.name, {s.name}});
  return m;
}

}  // namespace

// The sections share their notes while they render: each must still come out as it would on
// its own, with the whole tail of a note that rings past the section's end (here a pad on the
// last step of a repeating row), only scaled with the others.
TEST(MusicSections, EachSoundsAsItWouldAlone) {
  const std::vector<MusicSection> sections{
      {"a", {{"lead", 1.f, "C4 . E4 . | G4 . . ."}, {"drum", 0.5f, "x . x ."}, {"pad", 0.8f, ". . . C3"}}},
      {"b", {{"lead", 0.7f, "E4 . C4 . | C4 - - ."}, {"drum", 0.5f, "x . x ."}, {"pad", 0.8f, "C3 . . C3"}}},
      {"c", {{"drum", 1.f, "x x . x | . . x ."}}},
  };
  const RenderedMusic together = RenderMusic(WithSections(sections), kRate);
  ASSERT_EQ(together.sections.size(), sections.size());
  for (size_t i = 0; i < sections.size(); ++i) {
    SCOPED_TRACE(sections[i].name);
    const RenderedMusic alone = RenderMusic(WithSections({sections[i]}), kRate);
    const MusicSectionSound& mine = together.sections[i];
    const MusicSectionSound& own = alone.sections.front();
    EXPECT_EQ(mine.name, sections[i].name);
    ASSERT_EQ(mine.samples.size(), own.samples.size());
    EXPECT_EQ(mine.body, own.body);
    if (sections[i].tracks.size() == 3) {
      EXPECT_GT(mine.samples.size(), mine.body + kRate / 4) << "the pad's tail is kept";
    }
    float mineLoudest = 0.f, ownLoudest = 0.f;
    for (size_t k = 0; k < own.samples.size(); ++k) {
      mineLoudest = std::max(mineLoudest, std::fabs(mine.samples[k]));
      ownLoudest = std::max(ownLoudest, std::fabs(own.samples[k]));
    }
    ASSERT_GT(mineLoudest, 0.f);
    EXPECT_LE(mineLoudest, 0.4f + 1e-6f);
    const float scale = ownLoudest / mineLoudest;
    float worst = 0.f;
    for (size_t k = 0; k < own.samples.size(); ++k) worst = std::max(worst, std::fabs(mine.samples[k] * scale - own.samples[k]));
    EXPECT_LT(worst, 1e-5f);
  }
}
