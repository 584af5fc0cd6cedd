// Which sound answers which moment of the game, and how: the effect's name in the sound bank,
// its level, a pitch that wanders a little on every play or climbs with a level, and the
// shortest time between two plays. Authored in assets/audio/cues.json, so a designer changes
// what a moment sounds like without touching code.
//
// SoundCues::Members() is the one list of the moments: reading cues.json, the start-up check
// (every moment's entry must be there and name effects that exist), the director's bookkeeping
// and the test that holds the README's table of cues.json to it all go through it. A new
// moment is a member here with its entry in Members(), its entry in cues.json (and its effect
// in effects.json) and the Play call of the director that answers it.
#pragma once

#include "persistent_storage/Members.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <vector>

namespace Plugins::Code::Audio {

struct SoundCue {
  std::string sound;        // an effect of the bank; empty: the moment is silent
  float volume = 1.f;       // 0..1 of the effect's own level
  float pitchJitter = 0.f;  // semitones: each play lands somewhere within plus or minus this
  float pitchStep = 0.f;    // semitones per level (merge, upgrades) or per unit of tap bonus
  float minInterval = 0.f;  // seconds: a request sooner than this after the last play is dropped
  // Other effects the moment may sound as: each play picks one of `sound` and these at random,
  // never the one it played last, so a run of the same moment does not repeat one sample.
  std::vector<std::string> variants;
  // For this long from its start the sound holds everything else at duckGain (the kill).
  float duckSeconds = 0.f;
  float duckGain = 1.f;

  static constexpr auto Members() {
    using PersistentStorage::Member;
    return PersistentStorage::MemberList(Member("sound", &SoundCue::sound), Member("volume", &SoundCue::volume),
                                         Member("pitchJitter", &SoundCue::pitchJitter),
                                         Member("pitchStep", &SoundCue::pitchStep),
                                         Member("minInterval", &SoundCue::minInterval), Member("variants", &SoundCue::variants),
                                         Member("duckSeconds", &SoundCue::duckSeconds), Member("duckGain", &SoundCue::duckGain));
  }
};

// The piece of music (music.json) that plays from `fromKills` kills on (until the next entry's).
struct MusicStage {
  int32_t fromKills = 0;
  std::string piece;

  static constexpr auto Members() {
    using PersistentStorage::Member;
    return PersistentStorage::MemberList(Member("fromKills", &MusicStage::fromKills), Member("piece", &MusicStage::piece));
  }
};

// The shot of the weapons from `fromLevel` up (until the next entry's level).
struct ShotSound {
  int32_t fromLevel = 0;
  std::string sound;

  static constexpr auto Members() {
    using PersistentStorage::Member;
    return PersistentStorage::MemberList(Member("fromLevel", &ShotSound::fromLevel), Member("sound", &ShotSound::sound));
  }
};

struct SoundCues {
  SoundCue tap;             // pitch: pitchStep per unit of bonus above 1
  SoundCue shot;            // its sound is the fallback of shotByWeaponLevel
  std::vector<ShotSound> shotByWeaponLevel;  // ascending fromLevel
  SoundCue hit;
  SoundCue partOff;
  SoundCue enemyDestroyed;
  SoundCue money;
  SoundCue buy;
  SoundCue merge;           // pitch: pitchStep per level of the new detail
  SoundCue weaponUpgrade;   // pitch: pitchStep per new level
  SoundCue carUpgrade;      // pitch: pitchStep per new level
  SoundCue boxIn;
  SoundCue boxOut;
  SoundCue bonusShown;
  SoundCue bonusPicked;
  SoundCue click;           // any other button press
  SoundCue dropRefused;
  std::vector<MusicStage> musicByKills;  // ascending fromKills; empty: the first piece throughout
  SoundCue celebration;     // a new enemy tier, a new road look, a milestone
  SoundCue bigCelebration;  // the workshop completing, a new round

  // Calls f(name, cue) for every moment's cue (the SoundCue members of Members()), in order.
  template <class F>
  void ForEachCue(F&& f) const {
    ForEachCueOf(*this, f);
  }
  template <class F>
  void ForEachCue(F&& f) {
    ForEachCueOf(*this, f);
  }
  // The moments' names in cues.json, in the order of Members().
  static std::vector<std::string_view> CueNames() {
    std::vector<std::string_view> names;
    SoundCues{}.ForEachCue([&](std::string_view name, const SoundCue&) { names.push_back(name); });
    return names;
  }

  // The shot sound of a weapon of `level`.
  const std::string& ShotSoundFor(int level) const;
  // The piece for `kills` kills (empty when musicByKills is).
  const std::string& MusicFor(int kills) const;

  static constexpr auto Members() {
    using PersistentStorage::Member;
    return PersistentStorage::MemberList(
        Member("tap", &SoundCues::tap), Member("shot", &SoundCues::shot),
        Member("shotByWeaponLevel", &SoundCues::shotByWeaponLevel), Member("hit", &SoundCues::hit),
        Member("partOff", &SoundCues::partOff), Member("enemyDestroyed", &SoundCues::enemyDestroyed),
        Member("money", &SoundCues::money), Member("buy", &SoundCues::buy), Member("merge", &SoundCues::merge),
        Member("weaponUpgrade", &SoundCues::weaponUpgrade), Member("carUpgrade", &SoundCues::carUpgrade),
        Member("boxIn", &SoundCues::boxIn), Member("boxOut", &SoundCues::boxOut),
        Member("bonusShown", &SoundCues::bonusShown), Member("bonusPicked", &SoundCues::bonusPicked),
        Member("click", &SoundCues::click), Member("dropRefused", &SoundCues::dropRefused),
        Member("musicByKills", &SoundCues::musicByKills), Member("celebration", &SoundCues::celebration),
        Member("bigCelebration", &SoundCues::bigCelebration));
  }

 private:
  template <class Self, class F>
  static void ForEachCueOf(Self& self, F& f) {
    std::apply(
        [&](const auto&... member) {
          (
              [&](const auto& m) {
                if constexpr (std::is_same_v<typename std::decay_t<decltype(m)>::ValueType, SoundCue>)
                  f(m.name, self.*(m.pointer));
              }(member),
              ...);
        },
        Members());
  }
};

}  // namespace Plugins::Code::Audio
