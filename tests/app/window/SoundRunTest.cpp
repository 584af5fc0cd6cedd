// The window program's sound end to end: --record-audio writes what the mix makes, one game
// frame's worth of samples per frame (16-bit stereo at 48 kHz), so the file lines up with the
// game's frames however fast or loaded the machine is, and it is measured as a listener would
// hear it. A scripted run sounds; a tap, a buy and a merge sound from the frame that handled
// the finger; --mute is silence; the music switch is remembered at the next start; a machine
// without an output plays on; headless runs never read the sound unless they record it.
#include "../AppTestSupport.h"

#include "app/ExitCodes.h"
#include "engine/platform/PreferenceStore.h"
#include "game/storage/PlayerData.h"
#include "game/storage/PlayerStorageObject.h"
#include "persistent_storage/JsonCodec.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <map>
#include <regex>
#include <string>
#include <vector>

using namespace apptest;

namespace {

constexpr int kRate = 48000;
constexpr int64_t kGameFrame = kRate / 60;
constexpr size_t kWavHeader = 44;
constexpr int16_t kAudible = 328;       // 1% of full scale, -40 dBFS

const std::string kOffscreen = "SDL_VIDEODRIVER=offscreen ";

std::string Args(const std::filesystem::path& save, const std::string& rest) {
  return "--save " + save.string() + " --assets " + GameAssets().string() + " " + rest;
}

// The left channel of a recording (both channels carry the same mono mix).
std::vector<int16_t> ReadOutput(const std::filesystem::path& file) {
  const std::string bytes = ReadFile(file);
  if (bytes.size() < kWavHeader || bytes.compare(0, 4, "RIFF") != 0 || bytes.compare(8, 4, "WAVE") != 0) return {};
  uint32_t data = 0;
  std::memcpy(&data, bytes.data() + 40, sizeof data);
  if (data != bytes.size() - kWavHeader) return {};  // the header tells the length it holds
  std::vector<int16_t> left((bytes.size() - kWavHeader) / 4);
  for (size_t i = 0; i < left.size(); ++i) std::memcpy(&left[i], bytes.data() + kWavHeader + 4 * i, sizeof(int16_t));
  return left;
}

int16_t Peak(const std::vector<int16_t>& s, size_t from = 0, size_t to = SIZE_MAX) {
  int peak = 0;
  for (size_t i = from; i < std::min(to, s.size()); ++i) peak = std::max(peak, std::abs(static_cast<int>(s[i])));
  return static_cast<int16_t>(std::min(peak, 32767));
}

// A saved game whose lessons are done, with money and one detail to merge with.
void SaveGame(const std::filesystem::path& save, bool musicOn) {
  auto store = engine::PreferenceStore::Open(save);
  Plugins::Code::User::PlayerData data;
  data.Money = 500.f;
  data.CurrentDetailPrice = 10;
  data.IncomeMultiplier = data.FireRateMultiplier = 1.f;
  data.TapWasShown = data.DetailMergeTutorialWasShown = data.WeaponMergeTutorialWasShown = data.BoxTutorialWasShown = true;
  data.Details = std::vector<Plugins::Code::User::PlayerData::SlotData>{{engine::Vec3i(0, 0, 0), 0}};
  data.DetailsInTrash.emplace();
  store->SetString(Plugins::Code::StorageObjects::PlayerStorageObject::kPrefKey, PersistentStorage::ToJson(data));
  if (!musicOn) store->SetString("SoundSettings", R"({"Music":false,"Effects":true})");
  store->Flush();
}

struct Started {
  int64_t frame;     // the game frame that asked
  int64_t asked;     // output frames mixed when it asked
  int64_t sounding;  // the output frame the effect starts at
};

// The trace lines: "audio: 'NAME' asked in frame F at output frame P, sounding from output
// frame S".
std::multimap<std::string, Started> Trace(const std::string& log) {
  std::multimap<std::string, Started> out;
  static const std::regex line(
      "audio: '([^']+)' asked in frame ([0-9]+) at output frame ([0-9]+), sounding from output frame ([0-9]+)");
  // A variant ("tap.2") counts as its moment's sound ("tap").
  static const std::regex variant("(.*)\\.[0-9]+");
  for (auto it = std::sregex_iterator(log.begin(), log.end(), line); it != std::sregex_iterator(); ++it)
    out.emplace(std::regex_replace((*it)[1].str(), variant, "$1"),
                Started{std::stoll((*it)[2].str()), std::stoll((*it)[3].str()), std::stoll((*it)[4].str())});
  return out;
}

class SoundRunTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const ProgramRun probe = Run("SDL_AUDIODRIVER=dummy", dir_ / "probe.sqlite3", "--frames 1");
    if (probe.err.find("has no window") != std::string::npos) GTEST_SKIP() << "this build has no window";
    // Only a missing GL context skips: a run that fails in any other way (a leak under the
    // sanitizers, a crash) fails the test rather than hiding it.
    if (probe.exitCode == app::kExitNoWindow) GTEST_SKIP() << "no offscreen GL context here: " << probe.err;
    ASSERT_EQ(probe.exitCode, 0) << probe.err;
  }
  ProgramRun Run(const std::string& env, const std::filesystem::path& save, const std::string& args) {
    return RunWithEnv(kOffscreen + env, Args(save, args), dir_);
  }
  // A recorded run; its sound in `file`. No device is opened (the dummy driver would say so).
  ProgramRun RunToFile(const std::filesystem::path& file, const std::filesystem::path& save, const std::string& args) {
    return Run("SDL_AUDIODRIVER=no-such-driver ROADMERGE_AUDIO_TRACE=1", save,
               args + " --record-audio " + file.string());
  }
  TempDir dir_;
};

}  // namespace

TEST_F(SoundRunTest, ATapABuyAndAMergeSoundFromTheFrameThatHandledTheFinger) {
  const auto save = dir_ / "play.sqlite3";
  SaveGame(save, /*musicOn=*/false);  // no music under the onsets
  // The tap lands in frame 10, the buy in 56; the drag lets go in frame 109 (a press, six
  // moves, the release), merging the bought detail (in the first open cell, (1, 0)) into the
  // saved one. The waits let each sound end before the next begins, so each onset rises out
  // of silence.
  WriteFile(dir_ / "play.script", "wait 10\ntap\nwait 45\nclick buy\nwait 45\ndrag 1,0 0,0\nwait 20\n");
  const auto file = dir_ / "play.wav";
  const ProgramRun run = RunToFile(file, save, "--seed 3 --frames 140 --script " + (dir_ / "play.script").string());
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.err.find("audio: no sound output"), std::string::npos) << "a recording asks for no device";
  const std::vector<int16_t> out = ReadOutput(file);
  ASSERT_EQ(out.size(), static_cast<size_t>(140 * kGameFrame)) << "one frame's worth per game frame";
  EXPECT_GT(Peak(out), kAudible * 10) << "the run is not silent";
  EXPECT_LT(Peak(out), 32767) << "nothing clips";

  const auto trace = Trace(run.err);
  struct Moment {
    const char* sound;
    int64_t inputFrame;
  };
  for (const Moment& m : {Moment{"tap", 10}, Moment{"buy", 56}, Moment{"merge", 109}}) {
    SCOPED_TRACE(m.sound);
    ASSERT_EQ(trace.count(m.sound), 1u) << run.err;
    const Started s = trace.find(m.sound)->second;
    // Asked for in the very frame that handled the finger, and sounding from that frame's
    // own block of the file.
    EXPECT_EQ(s.frame, m.inputFrame);
    EXPECT_EQ(s.sounding, s.asked);
    EXPECT_EQ(s.sounding, m.inputFrame * kGameFrame);
    // And there it is: quiet just before, audible within its first millisecond.
    const auto at = static_cast<size_t>(s.sounding);
    ASSERT_LT(at + static_cast<size_t>(kGameFrame), out.size());
    EXPECT_LT(Peak(out, at > 256 ? at - 256 : 0, at), kAudible) << run.err;
    size_t onset = at;
    while (onset < out.size() && std::abs(static_cast<int>(out[onset])) < kAudible) ++onset;
    EXPECT_LE(static_cast<int64_t>(onset - at), kRate / 1000) << "onset " << onset << " after output frame " << at;
  }
  // The same run again gives the same file, sample for sample.
  const auto again = dir_ / "again.wav";
  SaveGame(save, /*musicOn=*/false);
  ASSERT_EQ(RunToFile(again, save, "--seed 3 --frames 140 --script " + (dir_ / "play.script").string()).exitCode, 0);
  EXPECT_EQ(ReadOutput(again), out);
}

TEST_F(SoundRunTest, ACountedRunRecordsExactlyItsFramesAndHeadlessHearsWhatTheWindowHears) {
  SaveGame(dir_ / "window.sqlite3", /*musicOn=*/true);
  SaveGame(dir_ / "headless.sqlite3", /*musicOn=*/true);
  const std::string bot = "--seed 5 --bot --frames 600";
  const ProgramRun window = RunToFile(dir_ / "window.wav", dir_ / "window.sqlite3", bot);
  ASSERT_EQ(window.exitCode, 0) << window.err;
  const ProgramRun headless =
      RunProgram(Args(dir_ / "headless.sqlite3", bot + " --headless --record-audio " + (dir_ / "headless.wav").string()), dir_);
  ASSERT_EQ(headless.exitCode, 0) << headless.err;
  const std::vector<int16_t> shown = ReadOutput(dir_ / "window.wav");
  EXPECT_EQ(shown.size(), static_cast<size_t>(10 * kRate)) << "600 frames are 10 s";
  EXPECT_GT(Peak(shown), kAudible * 10);
  EXPECT_EQ(ReadOutput(dir_ / "headless.wav"), shown);
}

TEST_F(SoundRunTest, MuteIsSilenceAndTheMusicSwitchIsRememberedAtTheNextStart) {
  const auto save = dir_ / "settings.sqlite3";
  SaveGame(save, /*musicOn=*/true);
  struct Case {
    const char* name;
    std::string args;
    bool sounds;
  };
  WriteFile(dir_ / "off.script", "wait 2\nclick settings\nclick music\nwait 5\n");
  WriteFile(dir_ / "taps.script", "wait 5\ntap\nwait 5\ntap\nclick buy\nwait 10\n");
  const std::vector<Case> cases = {
      {"the music plays from the start", "--frames 30", true},
      {"--mute: neither music nor effects", "--frames 40 --mute --script " + (dir_ / "taps.script").string(), false},
      {"the player turns the music off", "--frames 20 --script " + (dir_ / "off.script").string(), true},
      {"the next start remembers it", "--frames 30", false},
  };
  for (size_t i = 0; i < cases.size(); ++i) {
    const Case& c = cases[i];
    SCOPED_TRACE(c.name);
    const auto file = dir_ / ("settings" + std::to_string(i) + ".wav");
    const ProgramRun run = RunToFile(file, save, c.args);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const std::vector<int16_t> out = ReadOutput(file);
    ASSERT_GT(out.size(), static_cast<size_t>(kRate / 4)) << run.err;
    if (c.sounds)
      EXPECT_GT(Peak(out), kAudible);
    else
      EXPECT_EQ(Peak(out), 0) << "not one sample above silence";
  }
}

TEST_F(SoundRunTest, WithoutAnOutputTheGamePlaysOnSilentlyAfterOneLine) {
  const ProgramRun run = Run("SDL_AUDIODRIVER=no-such-driver", dir_ / "silent.sqlite3", "--frames 20");
  EXPECT_EQ(run.exitCode, 0) << run.err;
  size_t lines = 0;
  for (size_t at = run.err.find("audio: no sound output"); at != std::string::npos;
       at = run.err.find("audio: no sound output", at + 1))
    ++lines;
  EXPECT_EQ(lines, 1u) << run.err;
  EXPECT_FALSE(Summary(run).is_null()) << run.out;
}

TEST_F(SoundRunTest, BrokenSoundDataStopsTheWindowButHeadlessNeverReadsIt) {
  TempDir assets;
  std::filesystem::copy(GameAssets(), assets.Path(), std::filesystem::copy_options::recursive);
  WriteFile(assets / "audio" / "effects.json", R"([{"name": "tap", "tones": [{"attack": "slow"}]}])");
  const std::string args = "--save " + (dir_ / "broken.sqlite3").string() + " --assets " + assets.Path().string();
  const ProgramRun window = RunWithEnv(kOffscreen + "SDL_AUDIODRIVER=dummy", args + " --frames 5", dir_);
  EXPECT_EQ(window.exitCode, 1);
  EXPECT_NE(window.err.find("effects.json: entry 'tap': member \"tones[0].attack\""), std::string::npos) << window.err;
  EXPECT_FALSE(std::filesystem::exists(dir_ / "broken.sqlite3")) << "stopped before the store opened";
  const ProgramRun headless = RunProgram(args + " --headless --frames 5", dir_);
  EXPECT_EQ(headless.exitCode, 0) << headless.err;
  const ProgramRun recorded = RunProgram(args + " --headless --frames 5 --record-audio " + (dir_ / "x.wav").string(), dir_);
  EXPECT_EQ(recorded.exitCode, 1) << "a headless recording reads the sound";
  EXPECT_NE(recorded.err.find("effects.json: entry 'tap'"), std::string::npos) << recorded.err;
}
