// The bank of rendered sounds: every effect and the loop made at once, found by name, each
// with the loudness profile the mix makes room by; bad numbers named by their sound.
#include "engine/audio/MusicLoop.h"
#include "engine/audio/SoundBank.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace {

using namespace engine::audio;

TEST(SoundBank, RendersEveryEffectAndTheLoopAtTheOutputRate) {
  SoundBankParams params;
  EffectParams beep;
  beep.tones.emplace_back();
  params.effects = {{"beep", beep}, {"boop", beep}};
  // The two effects now differ in this frequency alone.
  params.effects[1].second.tones[0].frequency = 220.f;
  MusicParams music;
  MusicInstrument lead;
  lead.name = "lead";
  music.instruments = {lead};
  music.tracks = {{"lead", 1.f, "A4 . . ."}};
  params.music = music;
  const SoundBank bank = SoundBank::Render(params, 44100);
  EXPECT_EQ(bank.SampleRate(), 44100);
  ASSERT_NE(bank.Effect("beep"), nullptr);
  ASSERT_NE(bank.Effect("boop"), nullptr);
  EXPECT_EQ(bank.Effect("honk"), nullptr);
  EXPECT_NE(bank.Effect("beep")->Samples(), bank.Effect("boop")->Samples());
  EXPECT_FLOAT_EQ(bank.Effect("beep")->Peak(), 0.5f);
  ASSERT_NE(bank.Music(), nullptr);
  ASSERT_EQ(bank.Music()->sections.size(), 1u);
  // The body is counted in samples, so the expected length must be taken at the rate given to
  // Render. Music with tracks but no named sections comes out as one section and a piece called
  // "main".
  EXPECT_EQ(bank.Music()->sections[0].body, MusicLoopLength(music, 44100));
  ASSERT_NE(bank.Music()->Piece("main"), nullptr);

  params.effects[1].second.tones[0].attack = -1.f;
  try {
    SoundBank::Render(params, 44100);
    FAIL() << "bad numbers render";
  } catch (const std::invalid_argument& e) {
    EXPECT_EQ(std::string(e.what()), "effect 'boop': tones[0].attack must be from 0 to 10, not -1");
  }
  // The bad effect goes first, so that the unknown instrument is the only fault left to cause the
  // throw.
  params.effects.pop_back();
  params.music->tracks[0].instrument = "horn";
  EXPECT_THROW(SoundBank::Render(params, 44100), std::invalid_argument);
}

// Positions are sample indices and the sign is dropped, so -0.9 counts as 0.9. From 300 the sample
// at 10 is already past and the 0.5 at 600 is the largest left; from 800 only the 0.25 at 900
// remains. 1000 is one past the last index, so nothing is left and the answer is 0.
TEST(SoundBank, ASoundKnowsHowLoudItCanStillGet) {
  std::vector<float> samples(1000, 0.f);
  samples[10] = -0.9f;   // block 0
  samples[600] = 0.5f;   // block 2
  samples[900] = 0.25f;  // block 3
  const RenderedSound sound(samples);
  EXPECT_FLOAT_EQ(sound.Peak(), 0.9f);
  EXPECT_FLOAT_EQ(sound.PeakFrom(300), 0.5f);
  EXPECT_FLOAT_EQ(sound.PeakFrom(800), 0.25f);
  EXPECT_FLOAT_EQ(sound.PeakFrom(1000), 0.f);
}

}  // namespace
