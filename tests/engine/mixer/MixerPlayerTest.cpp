// The player on SDL's disk driver (the output written to a file, paced like a device): a
// burst of loud effects fits under the headroom, the music steps back under effects and
// loops without a break, a pause is silence, switching effects off fades them, and closing
// fades to nothing instead of cutting off.
#include "engine/audio/SoundBank.h"
#include "engine/mixer/MixerPlayer.h"
#include "tests/engine/audio/SineEffect.h"
#include "tests/engine/platform/TempDir.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace engine::audio;
using audiotest::SineEffect;

constexpr int16_t kFull = 32767;

SoundBank Bank(bool withMusic) {
  SoundBankParams p;
  p.effects = {{"loud", SineEffect(330.f, 0.9f, 0.25f, 0.02f)}, {"soft", SineEffect(880.f, 0.3f, 0.6f, 0.02f)}};
  if (withMusic) {
    MusicParams m;
    MusicInstrument drone;
    drone.name = "drone";
    drone.tone.wave = Waveform::Triangle;
    drone.tone.attack = 0.01f;
    drone.tone.decay = 0.01f;
    m.instruments = {drone};
    m.tracks = {{"drone", 1.f, "A3 - - - - - - -"}};  // one long note: a steady level
    m.peak = 0.3f;
    p.music = m;
  }
  return SoundBank::Render(p, 48000);
}

class MixerPlayerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", (dir_ / "out.raw").c_str(), 1);
    unsetenv("SDL_DISKAUDIODELAY");  // paced like a device
    std::string why;
    if (!player_.Open({}, why)) GTEST_SKIP() << "no disk audio driver here: " << why;
  }
  void TearDown() override {
    player_.Close();
    unsetenv("SDL_AUDIODRIVER");
    unsetenv("SDL_DISKAUDIOFILE");
  }

  // Waits until `frames` more frames have been mixed; the output position before the wait.
  uint64_t Mix(uint64_t frames) {
    const uint64_t from = player_.MixedFrames();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (player_.MixedFrames() < from + frames && std::chrono::steady_clock::now() < deadline) {
      player_.EndFrame();
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return from;
  }

  // The left channel of everything written (after Close).
  std::vector<int16_t> Output() {
    player_.Close();
    std::ifstream in(dir_ / "out.raw", std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    std::vector<int16_t> left(bytes.size() / 4);
    for (size_t i = 0; i < left.size(); ++i) std::memcpy(&left[i], bytes.data() + 4 * i, sizeof(int16_t));
    return left;
  }

  static int Peak(const std::vector<int16_t>& s, uint64_t from, uint64_t to) {
    int peak = 0;
    for (uint64_t i = from; i < std::min<uint64_t>(to, s.size()); ++i)
      peak = std::max(peak, std::abs(static_cast<int>(s[i])));
    return peak;
  }

  engine::testing::TempDir dir_;
  engine::MixerPlayer player_;
};

TEST_F(MixerPlayerTest, ABurstOfLoudEffectsFitsUnderTheHeadroomWhileTheMusicStepsBack) {
  const SoundBank bank = Bank(true);
  player_.Load(bank);
  player_.SetMusicOn(true);
  const uint64_t musicAlone = Mix(24000);  // the music swells in, then holds
  const uint64_t burst = Mix(0);
  // All at one pitch, in step: their peaks add up fully, the worst case.
  for (int i = 0; i < 16; ++i) player_.PlayEffect("loud", {});
  Mix(9600);
  const uint64_t after = Mix(36000);  // the burst is over; the music comes back
  Mix(4800);
  const std::vector<int16_t> out = Output();

  const int music = Peak(out, musicAlone + 12000, burst);
  EXPECT_NEAR(music, 0.3 * kFull, 0.03 * kFull) << "the music at its level";
  const int loudest = Peak(out, burst, burst + 9600);
  EXPECT_GT(loudest, 0.5 * kFull) << "the burst is loud";
  EXPECT_LE(loudest, 0.92 * kFull) << "and still under the headroom";
  EXPECT_EQ(player_.DroppedEffects(), 0u) << "sixteen voices take sixteen effects";
  EXPECT_NEAR(Peak(out, after + 24000, after + 36000), music, 0.03 * kFull) << "the music swells back";
}

TEST_F(MixerPlayerTest, APauseIsSilenceAndTheSoundGoesOnAfterIt) {
  const SoundBank bank = Bank(false);
  player_.Load(bank);
  player_.PlayEffect("soft", {});
  Mix(4800);
  player_.Pause(true);
  const uint64_t paused = Mix(2400);  // what was in flight when it paused
  const uint64_t silent = Mix(9600);
  player_.Pause(false);
  const uint64_t resumed = Mix(2400);
  Mix(2400);
  const std::vector<int16_t> out = Output();
  (void)paused;
  EXPECT_EQ(Peak(out, silent, resumed), 0) << "nothing while in the background";
  EXPECT_GT(Peak(out, resumed, resumed + 4800), 0.2 * kFull) << "the effect goes on where it was";
}

TEST_F(MixerPlayerTest, EffectsSwitchedOffFadeAndCloseEndsInSilence) {
  const SoundBank bank = Bank(true);
  player_.Load(bank);
  Mix(24000);  // the music at its level
  player_.PlayEffect("soft", {});
  const uint64_t both = Mix(4800);
  player_.SetEffectsOn(false);
  Mix(2400);
  player_.PlayEffect("loud", {});  // refused while off
  const uint64_t quiet = Mix(9600);
  const std::vector<int16_t> out = Output();
  EXPECT_GT(Peak(out, both, both + 4800), 0.35 * kFull) << "the effect over the music";
  EXPECT_LE(Peak(out, quiet, quiet + 9600), 0.31 * kFull) << "then the music alone";
  ASSERT_GT(out.size(), 64u);
  EXPECT_LT(Peak(out, out.size() - 64, out.size()), 0.01 * kFull) << "no cut at the end: closing fades out first";
}

}  // namespace
