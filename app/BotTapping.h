// How the autoplayer taps the road, by policy name (--bot-tap NAME), authored in
// assets/config/AutoPlayerTapping.json: a list of rhythms of bursts and rests.
//
// A person taps a few times a second for a few seconds, then rests, and taps less while busy
// on the board; the balance of the game is tuned for that player, so the rhythm is data a
// designer changes without a build. "none" (the idle player) always exists and never taps.
#pragma once

#include "persistent_storage/Members.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace app {

class TapRhythm {
 public:
  static constexpr std::string_view kRecordName = "AutoPlayerTapping";
  static constexpr std::string_view kNone = "none";

  struct Values {
    std::string name;
    float tapsPerSecond = 0.f;  // within a burst; 0 never taps
    float burstSecondsMin = 0.f;
    float burstSecondsMax = 0.f;
    float restSecondsMin = 0.f;
    float restSecondsMax = 0.f;

    static constexpr auto Members() {
      using PersistentStorage::Member;
      return PersistentStorage::MemberList(Member("name", &Values::name),
                                           Member("tapsPerSecond", &Values::tapsPerSecond).Within(0, 30),
                                           Member("burstSecondsMin", &Values::burstSecondsMin).Within(0, 3600),
                                           Member("burstSecondsMax", &Values::burstSecondsMax).Within(0, 3600),
                                           Member("restSecondsMin", &Values::restSecondsMin).Within(0, 3600),
                                           Member("restSecondsMax", &Values::restSecondsMax).Within(0, 3600));
    }
  };

  TapRhythm() = default;
  explicit TapRhythm(const Values& authored) : values(authored) {}

  const std::string& Name() const { return values.name; }
  bool Taps() const { return values.tapsPerSecond > 0.f && values.burstSecondsMax > 0.f; }
  const Values& Get() const { return values; }

  // The rhythm named `name` from the file under `assetsDir`; "none" needs no entry. Throws a
  // ConfigError naming the file, the entry and the member when an entry is faulty (a minimum
  // above its maximum, two entries of one name), or when no entry has that name.
  static TapRhythm Find(const std::filesystem::path& assetsDir, std::string_view name);

 private:
  Values values;
};

}  // namespace app
