/*
 * Turns the JSON texts for effects, music and cues into one checked AudioAssets value. Load takes
 * the texts from disk and FromTexts from its caller; both end in Assemble, which fills the sound
 * bank first and the cues last, because cues are checked against the names in the bank. The
 * RecordMembers tables tell the JSON reader which key fills which field, and the engine's own
 * checks then judge the numbers. A fault found on the way goes through Fail, which throws, so the
 * first one ends the load and no half-filled result gets out.
 */
#include "game/audio/AudioAssets.h"

#include "engine/audio/EffectParams.h"
#include "engine/audio/MusicParams.h"
#include "engine/audio/Synth.h"
#include "persistent_storage/AssetText.h"
#include "persistent_storage/ConfigAssets.h"
#include "persistent_storage/JsonCodec.h"

#include <cmath>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <system_error>

namespace PersistentStorage {

using engine::audio::ToneParams;

// Lets a waveform stand in JSON as text. Both directions go through the engine's functions, so the
// spellings are kept there and not repeated here.
template <>
struct EnumNames<engine::audio::Waveform> {
  static std::string_view Name(engine::audio::Waveform w) { return engine::audio::WaveformName(w); }
  static std::optional<engine::audio::Waveform> FromName(std::string_view text) {
    return engine::audio::WaveformFromName(text);
  }
};

// Pairs each JSON key with the field it fills. Read refuses unknown members, so a field added to
// ToneParams can't be set from a file until it has an entry here. These specialisations must also
// stay above the code that reads the types, since a template has to be specialised before its
// first use.
template <>
struct RecordMembers<ToneParams> {
  static constexpr auto Get() {
    return MemberList(
        Member("wave", &ToneParams::wave), Member("delay", &ToneParams::delay), Member("attack", &ToneParams::attack),
        Member("sustain", &ToneParams::sustain), Member("decay", &ToneParams::decay),
        Member("punch", &ToneParams::punch), Member("frequency", &ToneParams::frequency),
        Member("slide", &ToneParams::slide), Member("slideChange", &ToneParams::slideChange),
        Member("minFrequency", &ToneParams::minFrequency), Member("maxFrequency", &ToneParams::maxFrequency),
        Member("vibratoDepth", &ToneParams::vibratoDepth), Member("vibratoRate", &ToneParams::vibratoRate),
        Member("jump", &ToneParams::jump), Member("jumpTime", &ToneParams::jumpTime),
        Member("repeatTime", &ToneParams::repeatTime), Member("duty", &ToneParams::duty),
        Member("dutySweep", &ToneParams::dutySweep), Member("lowPass", &ToneParams::lowPass),
        Member("lowPassSweep", &ToneParams::lowPassSweep), Member("resonance", &ToneParams::resonance),
        Member("highPass", &ToneParams::highPass), Member("gain", &ToneParams::gain), Member("seed", &ToneParams::seed));
  }
};

template <>
struct RecordMembers<engine::audio::MusicInstrument> {
  static constexpr auto Get() {
    using I = engine::audio::MusicInstrument;
    return MemberList(Member("name", &I::name), Member("tone", &I::tone));
  }
};

template <>
struct RecordMembers<engine::audio::MusicTrack> {
  static constexpr auto Get() {
    using T = engine::audio::MusicTrack;
    return MemberList(Member("instrument", &T::instrument), Member("gain", &T::gain), Member("notes", &T::notes));
  }
};

template <>
struct RecordMembers<engine::audio::MusicSection> {
  static constexpr auto Get() {
    using S = engine::audio::MusicSection;
    return MemberList(Member("name", &S::name), Member("tracks", &S::tracks));
  }
};

template <>
struct RecordMembers<engine::audio::MusicPiece> {
  static constexpr auto Get() {
    using P = engine::audio::MusicPiece;
    return MemberList(Member("name", &P::name), Member("sections", &P::sections));
  }
};

// Holds both shapes of music, bare `tracks` and `sections` with `pieces`. The table does not
// choose between them; that is left to the engine's music functions called further down.
template <>
struct RecordMembers<engine::audio::MusicParams> {
  static constexpr auto Get() {
    using M = engine::audio::MusicParams;
    return MemberList(Member("tempo", &M::tempo), Member("stepsPerBeat", &M::stepsPerBeat), Member("peak", &M::peak),
                      Member("instruments", &M::instruments), Member("tracks", &M::tracks),
                      Member("sections", &M::sections), Member("pieces", &M::pieces));
  }
};

}  // namespace PersistentStorage

namespace Plugins::Code::Audio {
namespace {

using PersistentStorage::ConfigError;
using PersistentStorage::Json;

// One entry of effects.json: its name beside the effect's own numbers.
struct EffectEntry {
  std::string name;
  float peak = 0.5f;
  std::vector<engine::audio::ToneParams> tones;

  // A type of this program can carry its member list itself; the engine's types are described from
  // outside, by the specialisations above.
  static constexpr auto Members() {
    using PersistentStorage::Member;
    return PersistentStorage::MemberList(Member("name", &EffectEntry::name), Member("peak", &EffectEntry::peak),
                                         Member("tones", &EffectEntry::tones));
  }
};

// The effects' sound together, synthesised at start (about 190 KB a second): far above the
// game's own few seconds, far below what would exhaust a phone.
constexpr float kMaxEffectSeconds = 120.f;

// Being noreturn, it lets callers use a value straight after the check that failed over to it,
// with no else branch. A message reads like "Audio asset audio/music.json: not valid JSON: ...".
[[noreturn]] void Fail(const std::filesystem::path& file, const std::string& message) {
  throw ConfigError("Audio asset " + file.string() + ": " + message);
}

// Keeps two outcomes apart: a missing file gives nullopt and the load goes on without it, while a
// file that exists but was refused stops the load with the reader's reason.
std::optional<std::string> ReadText(const std::filesystem::path& file) {
  PersistentStorage::AssetText read = PersistentStorage::ReadAssetText(file);
  if (read.status == PersistentStorage::AssetText::Status::Missing) return std::nullopt;
  if (read.status == PersistentStorage::AssetText::Status::Refused) Fail(file, read.error);
  // The text is a member of a local, not a local itself, so without the move it would be copied.
  return std::move(read.text);
}

Json Parse(std::string_view text, const std::filesystem::path& file) {
  std::string error;
  std::optional<Json> json = PersistentStorage::ParseJson(text, error);
  if (!json) Fail(file, "not valid JSON: " + error);
  return std::move(*json);
}

// Converts JSON to a T or throws. `where` is put directly before the reader's error, so it has to
// bring its own separator, as in "entry 'hit': "; it is empty when the whole file is one record.
template <class T>
T Read(const Json& json, const std::filesystem::path& file, const std::string& where) {
  // A misspelt key is reported instead of being passed over, which would leave its field at the
  // default unnoticed.
  PersistentStorage::ReadContext context(PersistentStorage::ReadOptions{.rejectUnknownMembers = true});
  std::optional<T> value = PersistentStorage::FromJsonValue<T>(json, context);
  if (!value) Fail(file, where + context.error);
  return std::move(*value);
}

// Appends the effects to the bank in file order. Each entry passes all its checks before it is
// added, so the bank holds accepted effects at any point in the loop.
void ReadEffects(std::string_view text, const std::filesystem::path& file, engine::audio::SoundBankParams& bank) {
  const Json json = Parse(text, file);
  if (!json.is_array()) Fail(file, "expected a list of effects");
  float seconds = 0.f;
  for (size_t i = 0; i < json.size(); ++i) {
    const Json& element = json[i];
    // Named by its name when it has one, so the message points where a designer looks.
    std::string where = "entry " + std::to_string(i + 1);
    // The tests run in this order so that the name is looked up only in an object that has one.
    // Any other element keeps its number, counted from 1: the second element is "entry 2".
    if (element.is_object() && element.contains("name") && element["name"].is_string())
      where = "entry '" + element["name"].get<std::string>() + "'";
    EffectEntry entry = Read<EffectEntry>(element, file, where + ": ");
    if (entry.name.empty()) Fail(file, where + ": needs a name");
    // Compares with the entries already accepted, so the later of two equal names is the one
    // reported. Cues refer to effects by name, which must therefore point to a single effect.
    for (const auto& [name, effect] : bank.effects)
      if (name == entry.name) Fail(file, where + ": the name is used twice");
    engine::audio::EffectParams effect;
    effect.peak = entry.peak;
    effect.tones = std::move(entry.tones);
    // An empty string means the effect is accepted. The check comes before the length is taken, so
    // the running sum is made of accepted effects.
    if (std::string why = engine::audio::CheckEffect(effect); !why.empty()) Fail(file, where + ": " + why);
    // Every effect is synthesised into memory when the window opens: the sum is what it costs.
    seconds += engine::audio::EffectLength(effect);
    // The total is tested after each addition, so the message names the entry that crossed the
    // limit. With effects of 70 s and 49 s the sum is 119 and passes; a third of 3 s makes 122 and
    // is refused. Exactly 120 s still passes, about 23 MB at the rate given above.
    if (seconds > kMaxEffectSeconds)
      Fail(file, where + ": the effects up to here last " + std::to_string(static_cast<int>(seconds)) +
                     " s together; all effects may last " + std::to_string(static_cast<int>(kMaxEffectSeconds)) + " s at most");
    bank.effects.emplace_back(std::move(entry.name), std::move(effect));
  }
}

// The music enters the bank only after CheckMusic has accepted it. Without a music file this
// function is not called and `bank.music` stays empty, which CheckCues tests for.
void ReadMusic(std::string_view text, const std::filesystem::path& file, engine::audio::SoundBankParams& bank) {
  auto music = Read<engine::audio::MusicParams>(Parse(text, file), file, "");
  if (std::string why = engine::audio::CheckMusic(music); !why.empty()) Fail(file, why);
  bank.music = std::move(music);
}

// Needs the bank already filled. If there was no effects file, no effect name is known, and a cue
// that names a sound is refused.
void CheckCues(const SoundCues& cues, const engine::audio::SoundBankParams& bank, const std::filesystem::path& file) {
  // An empty name counts as known because it is how a cue is kept silent. Places where silence
  // makes no sense must test for emptiness themselves.
  const auto known = [&](const std::string& sound) {
    if (sound.empty()) return true;
    for (const auto& [name, effect] : bank.effects)
      if (name == sound) return true;
    return false;
  };
  // Both ends are allowed, so a volume of exactly 0 or 1 passes; NaN and infinities do not.
  const auto inRange = [](float v, float low, float high) { return std::isfinite(v) && v >= low && v <= high; };
  cues.ForEachCue([&](std::string_view name, const SoundCue& c) {
    const SoundCue* cue = &c;
    const std::string where = "cue '" + std::string(name) + "': ";
    if (!known(cue->sound)) Fail(file, where + "no effect is named '" + cue->sound + "'");
    if (!inRange(cue->volume, 0.f, 1.f)) Fail(file, where + "volume must be from 0 to 1");
    if (!inRange(cue->pitchJitter, 0.f, 12.f)) Fail(file, where + "pitchJitter must be from 0 to 12 semitones");
    if (!inRange(cue->pitchStep, -12.f, 12.f)) Fail(file, where + "pitchStep must be from -12 to 12 semitones");
    if (!inRange(cue->minInterval, 0.f, 10.f)) Fail(file, where + "minInterval must be from 0 to 10 seconds");
    // A variant must name a real effect, hence the separate test for an empty name, which `known`
    // would let through. The index in the message counts from 0, unlike the entry numbers of the
    // effects file.
    for (size_t v = 0; v < cue->variants.size(); ++v)
      if (cue->variants[v].empty() || !known(cue->variants[v]))
        Fail(file, where + "variants[" + std::to_string(v) + "]: no effect is named '" + cue->variants[v] + "'");
    if (!inRange(cue->duckSeconds, 0.f, 5.f)) Fail(file, where + "duckSeconds must be from 0 to 5");
    if (!inRange(cue->duckGain, 0.f, 1.f)) Fail(file, where + "duckGain must be from 0 to 1");
  });
  // Without music the list is empty, so any entry in `musicByKills` is then refused for naming an
  // unknown piece.
  const std::vector<engine::audio::MusicPiece> pieces =
      bank.music ? engine::audio::PiecesOf(*bank.music) : std::vector<engine::audio::MusicPiece>{};
  for (size_t i = 0; i < cues.musicByKills.size(); ++i) {
    const MusicStage& stage = cues.musicByKills[i];
    const std::string where = "musicByKills[" + std::to_string(i) + "]: ";
    bool named = false;
    for (const auto& piece : pieces) named = named || piece.name == stage.piece;
    if (!named) Fail(file, where + "music.json has no piece named '" + stage.piece + "'");
    if (stage.fromKills < 0) Fail(file, where + "fromKills must not be negative");
    // Comparing with the entry just before is enough to keep the whole list strictly rising.
    // Starts of 0, 10, 25 pass; 0, 10, 10 fail at `musicByKills[2]`, since two stages would begin
    // at the same count.
    if (i > 0 && stage.fromKills <= cues.musicByKills[i - 1].fromKills)
      Fail(file, where + "fromKills must be above the entry before it");
  }
  // The same rising order as for the music stages, here by weapon level. An empty sound is
  // accepted in this list.
  for (size_t i = 0; i < cues.shotByWeaponLevel.size(); ++i) {
    const ShotSound& entry = cues.shotByWeaponLevel[i];
    const std::string where = "shotByWeaponLevel[" + std::to_string(i) + "]: ";
    if (!known(entry.sound)) Fail(file, where + "no effect is named '" + entry.sound + "'");
    if (entry.fromLevel < 0) Fail(file, where + "fromLevel must not be negative");
    if (i > 0 && entry.fromLevel <= cues.shotByWeaponLevel[i - 1].fromLevel)
      Fail(file, where + "fromLevel must be above the entry before it");
  }
}

// Effects and music must be read before the cues, whose check looks names up in both. A text that
// is absent skips its step and leaves that part of the result as constructed. `folder` serves to
// name the files in messages.
AudioAssets Assemble(const std::optional<std::string_view>& effects, const std::optional<std::string_view>& music,
                     const std::optional<std::string_view>& cues, const std::filesystem::path& folder) {
  AudioAssets assets;
  if (effects) ReadEffects(*effects, folder / "effects.json", assets.bank);
  if (music) ReadMusic(*music, folder / "music.json", assets.bank);
  if (cues) {
    const Json json = Parse(*cues, folder / "cues.json");
    assets.cues = Read<SoundCues>(json, folder / "cues.json", "");
    // A moment the file leaves out would be silent with no word said: each needs its entry.
    SoundCues{}.ForEachCue([&](std::string_view name, const SoundCue&) {
      // Looks in the raw JSON because the converted cues can't tell an omitted moment from one
      // written with default values. The default-constructed SoundCues above merely supplies the
      // names to look for.
      if (!json.contains(std::string(name)))
        Fail(folder / "cues.json",
             "cue '" + std::string(name) + "': missing; every moment needs an entry (\"sound\": \"\" keeps it silent)");
    });
    CheckCues(assets.cues, assets.bank, folder / "cues.json");
  }
  return assets;
}

}  // namespace

// All three files are read before any is parsed, so a file that can't be read is reported ahead of
// a mistake inside another.
AudioAssets AudioAssets::Load(const std::filesystem::path& assetsDir) {
  const std::filesystem::path folder = assetsDir / "audio";
  const auto effects = ReadText(folder / "effects.json");
  const auto music = ReadText(folder / "music.json");
  const auto cues = ReadText(folder / "cues.json");
  // Takes the text by reference, as the view it returns points into the caller's string. The three
  // strings above are locals of Load and stay alive until Assemble returns.
  const auto view = [](const std::optional<std::string>& text) {
    return text ? std::optional<std::string_view>(*text) : std::nullopt;
  };
  return Assemble(view(effects), view(music), view(cues), folder);
}

// Each argument becomes an optional that holds a value, so an empty text is parsed as JSON and is
// not treated like a missing file.
AudioAssets AudioAssets::FromTexts(std::string_view effects, std::string_view music, std::string_view cues,
                                   const std::filesystem::path& folder) {
  return Assemble(effects, music, cues, folder);
}

}  // namespace Plugins::Code::Audio
