// Making room in the mix: what a burst of effects and the music may each reach so that
// their sum stays under the headroom, and how a voice glides to its new gain.
#include "engine/audio/Ducking.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace engine::audio;

TEST(Ducking, EffectsAndMusicShareTheHeadroom) {
  struct Case {
    const char* name;
    float effectPeaks, musicPeak;
    MixGains expected;
  };
  const std::vector<Case> cases = {
      {"silence", 0.f, 0.3f, {1.f, 1.f}},
      {"one effect fits: only the music steps back", 0.5f, 0.3f, {1.f, 0.6f}},
      {"a burst is turned down to fit", 2.5f, 0.3f, {(0.9f - 0.3f) / 2.5f, 0.6f}},
      {"without music the effects get it all", 1.8f, 0.f, {0.5f, 0.6f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const MixGains g = DuckingGains(c.effectPeaks, c.musicPeak);
    EXPECT_FLOAT_EQ(g.effects, c.expected.effects);
    EXPECT_FLOAT_EQ(g.music, c.expected.music);
    // Under the headroom even before the music has stepped back.
    EXPECT_LE(c.effectPeaks * g.effects + c.musicPeak, 0.9f + 1e-6f);
  }
}

TEST(Ducking, AGainGlidesDownQuicklyAndBackSlowly) {
  GainRamp ramp(1.f);
  std::vector<int16_t> samples(2 * 100, 10000);
  ramp.Apply(samples.data(), 100, 2, 0.5f, 0.1f, 0.01f);
  // Five frames to get there, both channels alike, then it holds.
  EXPECT_EQ(samples[0], 9000);
  EXPECT_EQ(samples[1], 9000);
  EXPECT_EQ(samples[8], 5000);
  EXPECT_EQ(samples[199], 5000);
  EXPECT_FLOAT_EQ(ramp.Current(), 0.5f);
  std::vector<int16_t> back(2 * 10, 10000);
  ramp.Apply(back.data(), 10, 2, 1.f, 0.1f, 0.01f);
  EXPECT_NEAR(ramp.Current(), 0.6f, 1e-5f) << "a tenth of the way per ten frames";
  ramp.Jump(0.25f);
  EXPECT_FLOAT_EQ(ramp.Current(), 0.25f);
}

}  // namespace
