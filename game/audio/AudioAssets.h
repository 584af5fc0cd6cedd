// The game's sound as authored data, under <assets>/audio/:
//   effects.json  a list of effects: {"name", "peak", "tones": [{wave, attack, ...}]}, the
//                 numbers of engine/audio/ToneParams.h by their member names
//   music.json    the music: {"tempo", "stepsPerBeat", "peak", "instruments": [{"name",
//                 "tone"}], "sections": [{"name", "tracks": [{"instrument", "gain", "notes"}]}],
//                 "pieces": [{"name", "sections": [names in order]}]}, or bare "tracks" for one
//                 loop (MusicParams.h)
//   cues.json     which effect answers which moment (SoundCues.h)
// Read once at the window program's start, before anything is played. A missing file means
// nothing of its kind; a file that is not valid JSON, holds a member of the wrong type or an
// unknown member, numbers that make no sound, a cue naming an effect that does not exist, or a
// cues.json that leaves out a moment of SoundCues throws PersistentStorage::ConfigError with
// one message naming the file and the entry.
#pragma once

#include "engine/audio/SoundBank.h"
#include "game/audio/SoundCues.h"

#include <filesystem>
#include <string_view>

namespace Plugins::Code::Audio {

struct AudioAssets {
  engine::audio::SoundBankParams bank;
  SoundCues cues;

  static AudioAssets Load(const std::filesystem::path& assetsDir);
  // The same checks on texts in memory (tests); `folder` names the files in messages.
  static AudioAssets FromTexts(std::string_view effects, std::string_view music, std::string_view cues,
                               const std::filesystem::path& folder = "audio");
};

}  // namespace Plugins::Code::Audio
