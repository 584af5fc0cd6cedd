// The software mix, block by block and without a device: the same request gives the same
// samples; a ducking effect stands out of the mix while everything else steps back; the music
// plays its piece's sections in order and changes piece only where a section ends.
#include "engine/audio/Mixer.h"
#include "engine/audio/SoundBank.h"
#include "tests/engine/audio/SineEffect.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace {

using namespace engine::audio;
using audiotest::SineEffect;

constexpr int kRate = 48000;

// Two one-bar sections of different pitches (A: a low drone, B: a high one), and two pieces.
MusicParams TwoSections() {
  MusicParams m;
  m.tempo = 120.f;
  m.stepsPerBeat = 1;  // four steps a bar: a bar is 2 s
  MusicInstrument drone;
  drone.name = "drone";
  drone.tone.wave = Waveform::Sine;
  drone.tone.attack = 0.005f;
  drone.tone.decay = 0.005f;
  m.instruments = {drone};
  m.sections = {{"A", {{"drone", 1.f, "A2 - - -"}}}, {"B", {{"drone", 1.f, "A5 - - -"}}}};
  m.pieces = {{"low", {"A"}}, {"high", {"B"}}};
  m.peak = 0.3f;
  return m;
}

std::vector<int16_t> MixFor(Mixer& mixer, size_t frames) {
  std::vector<int16_t> out(frames * 2);
  for (size_t done = 0; done < frames; done += 800) mixer.Mix(out.data() + 2 * done, std::min<size_t>(800, frames - done));
  std::vector<int16_t> left(frames);
  for (size_t i = 0; i < frames; ++i) left[i] = out[2 * i];
  return left;
}

int Peak(const std::vector<int16_t>& s, size_t from, size_t to) {
  int p = 0;
  for (size_t i = from; i < std::min(to, s.size()); ++i) p = std::max(p, std::abs(static_cast<int>(s[i])));
  return p;
}

// Zero crossings per second between `from` and `to`: the pitch heard.
double Crossings(const std::vector<int16_t>& s, size_t from, size_t to) {
  int n = 0;
  for (size_t i = from + 1; i < to; ++i) n += (s[i - 1] < 0) != (s[i] < 0);
  return n * static_cast<double>(kRate) / static_cast<double>(to - from);
}

}  // namespace

TEST(Mixer, ADuckingEffectIsTheLoudestMomentAndEverythingElseStepsBack) {
  SoundBankParams p;
  p.effects = {{"shot", SineEffect(660.f, 0.5f, 0.5f, 0.01f)}, {"kill", SineEffect(110.f, 0.9f, 0.3f, 0.01f)}};
  p.music = TwoSections();
  const SoundBank bank = SoundBank::Render(p, kRate);
  const auto run = [&](bool duck) {
    Mixer mixer(bank);
    MixFor(mixer, kRate / 2);  // the music swells in
    mixer.Play("shot", {});
    MixRequest kill;
    if (duck) {
      kill.duckSeconds = 0.3f;
      kill.duckGain = 0.3f;
    }
    mixer.Play("kill", kill);
    return MixFor(mixer, kRate);
  };
  const std::vector<int16_t> plain = run(false), ducked = run(true);
  EXPECT_EQ(run(true), ducked) << "the same requests mix the same samples";
  // The shot alone rings on after the kill (0.3 s); under the duck it is held down, and
  // comes back once the duck is over.
  const size_t during = kRate / 100, after = kRate * 45 / 100;
  EXPECT_GT(Peak(ducked, during, kRate / 4), Peak(plain, during, kRate / 4)) << "the kill gets the room";
  EXPECT_LE(Peak(ducked, 0, ducked.size()), 32767 * 0.92) << "and still nothing clips";
  EXPECT_LT(Peak(ducked, kRate * 33 / 100, kRate * 34 / 100), Peak(ducked, after, after + kRate / 100))
      << "the rest swells back after the duck";
}

TEST(Mixer, APieceChangesWhereItsSectionEnds) {
  SoundBankParams p;
  p.music = TwoSections();
  const SoundBank bank = SoundBank::Render(p, kRate);
  Mixer mixer(bank);
  EXPECT_EQ(mixer.Piece(), "low") << "the first piece until one is asked";
  const std::vector<int16_t> first = MixFor(mixer, kRate / 2);
  mixer.SetPiece("high");
  mixer.SetPiece("no such piece");  // ignored
  const std::vector<int16_t> rest = MixFor(mixer, kRate * 4);
  // Low (110 Hz) to the end of its 2 s section, then high (880 Hz).
  EXPECT_NEAR(Crossings(first, kRate / 4, kRate / 2), 220.0, 10.0);
  EXPECT_NEAR(Crossings(rest, kRate / 2, kRate), 220.0, 10.0) << "still the low section";
  EXPECT_NEAR(Crossings(rest, kRate * 2, kRate * 3), 1760.0, 40.0) << "the high piece from the bar line";
  EXPECT_EQ(mixer.Piece(), "high");
}
