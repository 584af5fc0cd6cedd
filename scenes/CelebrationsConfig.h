// The big moments and the rebuild loop's look, authored in <assets>/layout/Celebrations.json:
// the banner (size, colours, times; where it stands is ScreenLayout.json's
// "Effects/Celebration/Banner"), its burst, the text of each moment, the rebuild button
// and round badge, and the car's paint for each round from the second on. Texts are formats:
// "{0}" is the moment's number or name ({0} round, {1} money boost, {2} fire-rate boost for a
// new round). A missing file, a member of the wrong type or an unknown member stops start-up
// with a message naming the file and the member.
#pragma once

#include "persistent_storage/Members.h"
#include "scenes/EffectsConfig.h"
#include "scenes/content/ContentValues.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace scenes {

struct BannerLook {
  Xy size{460.f, 150.f};
  Rgba color{engine::Color::Rgb(0x1b2233, 0.92f)};
  Rgba titleColor{engine::Color::Rgb(0xffd23f)};
  Rgba textColor{engine::Color::Rgb(0xffffff)};
  float titleSize = 50.f;
  float textSize = 26.f;
  float inTime = 0.35f;    // pops in
  float holdTime = 1.8f;   // stays
  float outTime = 0.4f;    // fades out
  float pop = 1.15f;       // scale at the top of the pop
  static constexpr auto Members() {
    using PersistentStorage::Member;
    return PersistentStorage::MemberList(
        Member("size", &BannerLook::size), Member("color", &BannerLook::color),
        Member("titleColor", &BannerLook::titleColor), Member("textColor", &BannerLook::textColor),
        Member("titleSize", &BannerLook::titleSize), Member("textSize", &BannerLook::textSize),
        Member("inTime", &BannerLook::inTime), Member("holdTime", &BannerLook::holdTime),
        Member("outTime", &BannerLook::outTime), Member("pop", &BannerLook::pop));
  }
};

// Bits flying out of the banner as it pops in.
struct CelebrationBurstLook {
  int count = 20;
  float size = 16.f;      // reference pixels
  float distance = 240.f; // how far they fly
  float time = 0.9f;
  std::vector<Rgba> colors{Rgba(engine::Color::Rgb(0xffd23f)), Rgba(engine::Color::Rgb(0xffffff))};
  static constexpr auto Members() {
    using PersistentStorage::Member;
    return PersistentStorage::MemberList(Member("count", &CelebrationBurstLook::count), Member("size", &CelebrationBurstLook::size),
                                         Member("distance", &CelebrationBurstLook::distance),
                                         Member("time", &CelebrationBurstLook::time), Member("colors", &CelebrationBurstLook::colors));
  }
};

struct MomentText {
  std::string title;
  std::string text;
  static constexpr auto Members() {
    using PersistentStorage::Member;
    return PersistentStorage::MemberList(Member("title", &MomentText::title), Member("text", &MomentText::text));
  }
};

struct RebuildLook {
  std::string buttonTitle = "REBUILD";
  std::string buttonText = "round {0}: x{1} money, x{2} fire rate";
  Rgba buttonColor{engine::Color::Rgb(0xf2a516)};
  std::string roundBadge = "ROUND {0}";
  // A rebuild gives the workshop up: the first press asks with this text, and a second one
  // within confirmSeconds rebuilds ({0}: the next round).
  std::string confirmText = "tap again to start round {0}";
  float confirmSeconds = 3.f;
  // The car's paint in round 2, 3, ...; past the end the list starts again. Parts that take
  // their body's colour take the round's paint.
  std::vector<Rgba> paints;
  static constexpr auto Members() {
    using PersistentStorage::Member;
    return PersistentStorage::MemberList(Member("buttonTitle", &RebuildLook::buttonTitle),
                                         Member("buttonText", &RebuildLook::buttonText),
                                         Member("buttonColor", &RebuildLook::buttonColor),
                                         Member("roundBadge", &RebuildLook::roundBadge),
                                         Member("confirmText", &RebuildLook::confirmText),
                                         Member("confirmSeconds", &RebuildLook::confirmSeconds),
                                         Member("paints", &RebuildLook::paints));
  }
};

struct CelebrationsConfig {
  BannerLook banner;
  CelebrationBurstLook burst;
  float gap = 0.3f;  // seconds between two moments that came at once
  MomentText workshopComplete{"WORKSHOP COMPLETE!", "rebuild for a lasting boost"};
  MomentText newRound{"ROUND {0}!", "x{1} money, x{2} fire rate"};
  MomentText enemyTier{"NEW ENEMIES!", "{0}"};
  MomentText roadLook{"NEW ROAD!", "{0}"};
  MomentText milestone{"{0} KILLS!", "over all rounds"};
  // Kills of all rounds that are celebrated, ascending; after the last, every milestoneEvery
  // kills (0: no more).
  std::vector<int32_t> milestoneKills;
  int32_t milestoneEvery = 0;
  RebuildLook rebuild;

  static constexpr auto Members() {
    using PersistentStorage::Member;
    return PersistentStorage::MemberList(
        Member("banner", &CelebrationsConfig::banner), Member("burst", &CelebrationsConfig::burst),
        Member("gap", &CelebrationsConfig::gap), Member("workshopComplete", &CelebrationsConfig::workshopComplete),
        Member("newRound", &CelebrationsConfig::newRound), Member("enemyTier", &CelebrationsConfig::enemyTier),
        Member("roadLook", &CelebrationsConfig::roadLook), Member("milestone", &CelebrationsConfig::milestone),
        Member("milestoneKills", &CelebrationsConfig::milestoneKills),
        Member("milestoneEvery", &CelebrationsConfig::milestoneEvery),
        Member("rebuild", &CelebrationsConfig::rebuild));
  }

  static std::filesystem::path PathIn(const std::filesystem::path& assetsDir);
  // Throws PersistentStorage::ConfigError naming the file and the member at fault.
  static CelebrationsConfig Load(const std::filesystem::path& assetsDir);
  static CelebrationsConfig FromText(std::string_view text, std::string_view source);
};

}  // namespace scenes
