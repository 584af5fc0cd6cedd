// The game's sound as shipped: every effect renders at its level with no clipping and no
// offset, the loop plays around, every moment has a sound; and authored mistakes stop the
// start with one message naming the file and the entry.
#include "engine/audio/MusicLoop.h"
#include "engine/audio/Synth.h"
#include "game/audio/AudioAssets.h"
#include "persistent_storage/ConfigAssets.h"
#include "persistent_storage/Json.h"
#include "support/GameSceneFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <unistd.h>
#include <string>
#include <utility>
#include <vector>

namespace {

using Plugins::Code::Audio::AudioAssets;
using Plugins::Code::Audio::SoundCue;
using Plugins::Code::Audio::SoundCues;

// A cues.json naming every moment, silent but for `entries` (name and JSON value; a name that
// is no moment is written too).
std::string CuesWith(const std::vector<std::pair<std::string, std::string>>& entries) {
  std::string text = "{";
  std::vector<std::string> written;
  // Only the first member goes in without a leading comma, which is why `written` is tested before
  // the name joins it: `{"tap": ...` first, then `, "buy": ...`. The value is pasted in as raw
  // JSON, so callers can pass an object or an array.
  const auto add = [&](const std::string& name, const std::string& value) {
    text += (written.empty() ? "\"" : ", \"") + name + "\": " + value;
    written.push_back(name);
  };
  for (std::string_view moment : SoundCues::CueNames()) {
    // An entry given for a known moment replaces its silent default in place. If a name is given
    // twice, the first one counts, here and in the loop below.
    const auto given = std::find_if(entries.begin(), entries.end(), [&](const auto& e) { return e.first == moment; });
    add(std::string(moment), given != entries.end() ? given->second : R"({"sound": ""})");
  }
  // What is left are names outside the moment list, appended last. Skipping those already in
  // `written` keeps a name from appearing twice in the object.
  for (const auto& [name, value] : entries)
    if (std::find(written.begin(), written.end(), name) == written.end()) add(name, value);
  return text + "}";
}

std::string ShippedText(const std::string& file) {
  // A file that cannot be opened raises nothing here and comes back as empty text.
  std::ifstream in(testing_support::GameSceneFixture::GameAssetsDir() / "audio" / file);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The message of the ConfigError the texts give; empty when they are accepted.
std::string Refusal(const std::string& effects, const std::string& music, const std::string& cues) {
  try {
    // The loaded assets are dropped, since only acceptance or the message matters. Just
    // ConfigError is caught: an exception of another type passes through and fails the calling
    // test.
    AudioAssets::FromTexts(effects, music, cues);
  } catch (const PersistentStorage::ConfigError& e) {
    return e.what();
  }
  return {};
}

// Samples per second for every render here, so sample counts divided by it are seconds.
constexpr int kRate = 48000;

TEST(AudioAssets, EveryShippedEffectRendersCleanAtItsLevel) {
  const AudioAssets assets = AudioAssets::Load(testing_support::GameSceneFixture::GameAssetsDir());
  // Without a lower bound an empty bank would pass, as the loop below would check nothing.
  ASSERT_GE(assets.bank.effects.size(), 16u);
  for (const auto& [name, effect] : assets.bank.effects) {
    SCOPED_TRACE(name);
    const std::vector<float> s = engine::audio::RenderEffect(effect, kRate);
    ASSERT_FALSE(s.empty());
    // 2 * 48000 = 96000 samples, so each effect has to stay under two seconds.
    EXPECT_LT(s.size(), static_cast<size_t>(2 * kRate)) << "an effect is short";
    float peak = 0.f;
    double sum = 0.0;
    for (float v : s) {
      peak = std::max(peak, std::fabs(v));
      sum += v;
    }
    // The loudest sample of either sign has to land on the effect's authored `peak`, neither
    // quieter nor louder.
    EXPECT_NEAR(peak, effect.peak, 1e-6f);
    EXPECT_LE(peak, 1.f);
    // The mean sample value is the constant offset. Its limit scales with the effect's level: a
    // peak of 0.5 allows a mean below 0.001. The sum is kept in double so that rounding over tens
    // of thousands of floats does not pass for an offset.
    EXPECT_LT(std::fabs(sum / static_cast<double>(s.size())), 0.002 * effect.peak) << "no offset";
  }
  ASSERT_TRUE(assets.bank.music);
  // Each piece played twice round as the player plays it (a section's tail over the next),
  // every seam between sections is like any other pair of samples, and a piece runs a minute
  // at least before it repeats.
  const engine::audio::RenderedMusic music = engine::audio::RenderMusic(*assets.bank.music, kRate);
  ASSERT_GE(music.pieces.size(), 2u) << "the music changes with the game";
  for (const auto& piece : music.pieces) {
    SCOPED_TRACE(piece.name);
    std::vector<float> played;
    std::vector<size_t> seams;
    size_t at = 0;
    // The second lap brings in the join from the last section back to the first, which a single
    // pass would not contain.
    for (int lap = 0; lap < 2; ++lap)
      for (size_t index : piece.sections) {
        const auto& section = music.sections[index];
        // `samples` may be longer than `body`, and the surplus is the tail. With a body of 100 and
        // 130 samples, the next section starts at 100 and its first 30 samples are added to this
        // one's tail. The buffer therefore only grows, and samples are added rather than assigned.
        if (played.size() < at + section.samples.size()) played.resize(at + section.samples.size(), 0.f);
        for (size_t i = 0; i < section.samples.size(); ++i) played[at + i] += section.samples[i];
        at += section.body;
        // `at` has already moved on by the body, so a seam is the index where the next section's
        // first sample goes.
        seams.push_back(at);
      }
    // `at` spans both laps, hence the halving: a minute per lap at 48000 samples a second means
    // `at` is at least 5760000.
    EXPECT_GE(static_cast<double>(at) / 2.0 / kRate, 60.0) << "a minute before it repeats";
    float largestStep = 0.f;
    for (size_t i = 1; i < at; ++i) largestStep = std::max(largestStep, std::fabs(played[i] - played[i - 1]));
    for (size_t seam : seams)
      if (seam < at) {
        EXPECT_LE(std::fabs(played[seam] - played[seam - 1]), largestStep);
      }
    // Peaks are measured on the mixed result, because a tail laid over the next section can exceed
    // 1 even when each section alone stays below it.
    float peak = 0.f;
    for (float v : played) peak = std::max(peak, std::fabs(v));
    EXPECT_LE(peak, 1.f);
  }
}

TEST(AudioAssets, EveryMomentHasASound) {
  // When Load returns by value, binding the reference straight to its member keeps the whole
  // temporary alive until the test ends. Going through a function that returns a reference would
  // not.
  const auto& c = AudioAssets::Load(testing_support::GameSceneFixture::GameAssetsDir()).cues;
  // EXPECT rather than ASSERT, so one run lists all the silent moments.
  c.ForEachCue([](std::string_view name, const SoundCue& cue) { EXPECT_FALSE(cue.sound.empty()) << name; });
  // A family of shots, deeper for stronger weapons.
  ASSERT_GE(c.shotByWeaponLevel.size(), 2u);
  // Weapon levels count from 0, and the loader wants `fromLevel` to rise from entry to entry, so a
  // first entry at 0 leaves no level beneath the list.
  EXPECT_EQ(c.shotByWeaponLevel.front().fromLevel, 0);
}

// Every moment of the one list, in the shipped files: a misspelt effect, a misspelt moment and
// a moment left out each stop the start, naming the file and the entry, whichever moment it is.
TEST(AudioAssets, EveryMomentOfTheShippedCuesIsChecked) {
  const std::string effects = ShippedText("effects.json"), music = ShippedText("music.json");
  const std::string shipped = ShippedText("cues.json");
  // The untouched files must pass first. Otherwise a refusal below could come from something other
  // than the edit under test.
  ASSERT_EQ(Refusal(effects, music, shipped), "");
  std::string error;
  const std::optional<PersistentStorage::Json> cues = PersistentStorage::ParseJson(shipped, error);
  ASSERT_TRUE(cues) << error;
  const std::vector<std::string_view> moments = SoundCues::CueNames();
  ASSERT_FALSE(moments.empty());
  for (std::string_view m : moments) {
    const std::string moment(m);
    SCOPED_TRACE(moment);
    ASSERT_TRUE(cues->contains(moment));
    // Each edit works on a fresh copy of the parsed cues, so a text carries one mistake and
    // earlier ones do not pile up.
    PersistentStorage::Json misspelt = *cues;
    const std::string sound = misspelt[moment]["sound"].get<std::string>();
    // A sound "coin" becomes "coinx". The whole message is compared here, so it must quote the
    // misspelt name exactly.
    misspelt[moment]["sound"] = sound + "x";
    EXPECT_EQ(Refusal(effects, music, misspelt.dump()),
              "Audio asset audio/cues.json: cue '" + moment + "': no effect is named '" + sound + "x'");
    PersistentStorage::Json renamed = *cues;
    // Renaming "tap" to "taps" leaves an unknown member and also a missing moment. The expected
    // message is about the unknown member, so that check has to win over the missing one. Only the
    // start of the message is compared.
    renamed[moment + "s"] = renamed[moment];
    renamed.erase(moment);
    EXPECT_EQ(Refusal(effects, music, renamed.dump()).rfind("Audio asset audio/cues.json: member \"" + moment + "s\"", 0), 0u);
    PersistentStorage::Json left = *cues;
    left.erase(moment);
    EXPECT_EQ(Refusal(effects, music, left.dump()),
              "Audio asset audio/cues.json: cue '" + moment +
                  "': missing; every moment needs an entry (\"sound\": \"\" keeps it silent)");
  }
}

// The README's table of the audio files names every moment of the list.
TEST(AudioAssets, TheReadmeNamesEveryMoment) {
  std::ifstream in(std::filesystem::path(ROADMERGE_SOURCE_DIR) / "README.md");
  std::string row;
  for (std::string line; std::getline(in, line);)
    if (line.rfind("| `cues.json` |", 0) == 0) row = line;
  // A README that could not be opened also leaves `row` empty and stops here.
  ASSERT_FALSE(row.empty()) << "README.md has no row for cues.json";
  // The backticks are part of the search, so a moment is not found merely inside a longer name.
  for (std::string_view moment : SoundCues::CueNames())
    EXPECT_NE(row.find("`" + std::string(moment) + "`"), std::string::npos) << moment;
}

TEST(AudioAssets, AuthoredMistakesNameTheFileAndTheEntry) {
  // These three texts are valid together. Most cases below swap out one of them and keep the
  // others, so the refusal can be traced to that one text.
  const std::string effects = R"([{"name": "beep", "tones": [{"wave": "sine"}]}])";
  const std::string music = R"({"instruments": [{"name": "lead"}], "tracks": [{"instrument": "lead", "notes": "C4"}]})";
  const std::string cues = CuesWith({{"tap", R"({"sound": "beep"})"}});
  struct Case {
    const char* name;
    std::string effects, music, cues;
    // Only the beginning of the expected message, so wording after it may change freely.
    const char* message;
  };
  const std::vector<Case> cases = {
      {"not JSON", "[{", music, cues, "Audio asset audio/effects.json: not valid JSON"},
      {"a misspelt member", R"([{"name": "beep", "tones": [{"wav": "sine"}]}])", music, cues,
       "Audio asset audio/effects.json: entry 'beep': member \"tones[0].wav\""},
      {"an unknown waveform", R"([{"name": "beep", "tones": [{"wave": "organ"}]}])", music, cues,
       "Audio asset audio/effects.json: entry 'beep': member \"tones[0].wave\": unknown name \"organ\""},
      {"numbers that make no sound", R"([{"name": "beep", "tones": [{"decay": -1}]}])", music, cues,
       "Audio asset audio/effects.json: entry 'beep': tones[0].decay must be from 0 to 10, not -1"},
      {"a nameless entry", R"([{"tones": [{}]}])", music, cues, "Audio asset audio/effects.json: entry 1: needs a name"},
      {"a name used twice", R"([{"name": "a", "tones": [{}]}, {"name": "a", "tones": [{}]}])", music, R"({})",
       "Audio asset audio/effects.json: entry 'a': the name is used twice"},
      {"a bad note", effects, R"({"instruments": [{"name": "lead"}], "tracks": [{"instrument": "lead", "notes": "C4 H2"}]})",
       cues, "Audio asset audio/music.json: tracks[0] (lead).notes: step 2: 'H2' is not a note"},
      {"a cue naming nothing", effects, music, CuesWith({{"merge", R"({"sound": "boop"})"}}),
       "Audio asset audio/cues.json: cue 'merge': no effect is named 'boop'"},
      {"a cue too loud", effects, music, CuesWith({{"buy", R"({"sound": "beep", "volume": 2})"}}),
       "Audio asset audio/cues.json: cue 'buy': volume must be from 0 to 1"},
      {"an unknown moment", effects, music, CuesWith({{"jump", R"({"sound": "beep"})"}}),
       "Audio asset audio/cues.json: member \"jump\""},
      {"shot levels out of order", effects, music,
       CuesWith({{"shotByWeaponLevel", R"([{"fromLevel": 3, "sound": "beep"}, {"fromLevel": 3, "sound": "beep"}])"}}),
       "Audio asset audio/cues.json: shotByWeaponLevel[1]: fromLevel must be above the entry before it"},
      // Each effect is sound held in memory once synthesised: the sum is bounded.
      {"more sound than memory should hold", [] {
         // Each effect lasts 10 + 10 + 10 = 30 s. The running total is 30, 60, 90, 120, 150: the
         // fourth, `long3`, just fits the limit of 120, and the fifth, `long4`, is the one named.
         std::string many = "[";
         for (int i = 0; i < 5; ++i)
           many += std::string(i ? "," : "") + R"({"name": "long)" + std::to_string(i) +
                   R"(", "tones": [{"attack": 10, "sustain": 10, "decay": 10}]})";
         return many + "]";
       }(), music, R"({})",
       "Audio asset audio/effects.json: entry 'long4': the effects up to here last 150 s together; all effects may last 120 s at most"},
  };
  // Proves the base texts are accepted, without which the cases would show nothing about their own
  // mistakes.
  EXPECT_NO_THROW(AudioAssets::FromTexts(effects, music, cues));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    try {
      AudioAssets::FromTexts(c.effects, c.music, c.cues);
      // Reached only if nothing was thrown. It records a failure and lets the remaining cases run.
      ADD_FAILURE() << "accepted";
    } catch (const PersistentStorage::ConfigError& e) {
      EXPECT_EQ(std::string(e.what()).rfind(c.message, 0), 0u) << e.what();
    }
  }
}

// A file replaced by a folder (or a device) is named, not read as a stream's error.
TEST(AudioAssets, AFolderInPlaceOfAFileIsNamed) {
  // One file at a time becomes a folder while the other two do not exist, so this also needs
  // absent files to raise no error of their own.
  for (const char* file : {"effects.json", "music.json", "cues.json"}) {
    // The process id keeps test processes running side by side out of each other's folder.
    const auto dir = std::filesystem::temp_directory_path() / ("roadmerge-audio-folder-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    // The last path element is the file's own name, so that name is created as a directory.
    std::filesystem::create_directories(dir / "audio" / file);
    try {
      AudioAssets::Load(dir);
      ADD_FAILURE() << file << " accepted";
    } catch (const PersistentStorage::ConfigError& e) {
      // Load names the full path here, unlike the short `audio/...` form in the messages about a
      // file's contents.
      EXPECT_EQ(std::string(e.what()), "Audio asset " + (dir / "audio" / file).string() + ": is a folder, not a file");
    }
    std::filesystem::remove_all(dir);
  }
}

TEST(AudioAssets, AFolderWithoutSoundGivesSilence) {
  // A missing folder is no error: the bank is empty, there is no music and the cues carry no
  // sound.
  const AudioAssets assets = AudioAssets::Load(std::filesystem::temp_directory_path() / "roadmerge-no-such-assets");
  EXPECT_TRUE(assets.bank.effects.empty());
  EXPECT_FALSE(assets.bank.music);
  EXPECT_TRUE(assets.cues.tap.sound.empty());
}

}  // namespace
