// How the game answers the player: the looks and timings of the views and effects (the level
// badges, a piece held under the finger, a refused drop, the payoff of a kill, a purchase, a
// merge, an upgrade), authored in <assets>/layout/Effects.json. Sizes on screen are in
// reference pixels of the UI, sizes in the world in world units, times in seconds; texts are
// composite formats ("Lv.{0}"). A missing file, a member of the wrong type or an unknown member
// stops start-up with a message naming the file and the member.
#pragma once

#include "engine/core/Math.h"
#include "engine/tween/Ease.h"
#include "persistent_storage/Members.h"
#include "scenes/content/ContentValues.h"

#include <filesystem>
#include <string>
#include <string_view>

namespace scenes {

// A point or a size on screen, written [x, y].
struct Xy : engine::Vec2 {
  constexpr Xy() : engine::Vec2(0.f) {}
  constexpr Xy(float x, float y) : engine::Vec2(x, y) {}
  constexpr Xy(engine::Vec2 v) : engine::Vec2(v) {}  // NOLINT: a plain point either way
};

using content::Rgba;
using content::Xyz;

// The "Lv.N" badge on a piece of the board: a dark pill with the level, drawn over the piece.
struct LevelBadgeLook {
  Xyz position{0.f, 0.05f, -0.13f};  // on the piece, from its base centre
  float scale = 0.0026f;             // world units per badge unit
  Xy size{76.f, 36.f};
  float fontSize = 28.f;
  Rgba color{engine::Color::Rgb(0x141a26, 0.85f)};
  Rgba textColor{engine::Color::Rgb(0xffffff)};
  static constexpr auto Members() {
    using PersistentStorage::Member;
    return PersistentStorage::MemberList(Member("position", &LevelBadgeLook::position), Member("scale", &LevelBadgeLook::scale),
                                         Member("size", &LevelBadgeLook::size), Member("fontSize", &LevelBadgeLook::fontSize),
                                         Member("color", &LevelBadgeLook::color),
                                         Member("textColor", &LevelBadgeLook::textColor));
  }
};

// The count on the detail box: how many pieces it keeps.
struct BoxCountLook {
  Xyz position{0.14f, 0.3f, -0.12f};  // from the box's base centre
  float scale = 0.0028f;
  float size = 40.f;
  float fontSize = 26.f;
  Rgba color{engine::Color::Rgb(0xe74c3c)};
  static constexpr auto Members() {
    using PersistentStorage::Member;
    return PersistentStorage::MemberList(Member("position", &BoxCountLook::position), Member("scale", &BoxCountLook::scale),
                                         Member("size", &BoxCountLook::size), Member("fontSize", &BoxCountLook::fontSize),
                                         Member("color", &BoxCountLook::color));
  }
};

// The box panel's word for the stored parts its card has no room for ("+{0} more"), beside
// its title; from the panel's centre, reference pixels.
struct BoxMoreLook {
  std::string text = "+{0} more";
  Xy position{-168.f, 148.f};
  float fontSize = 24.f;
  Rgba color{engine::Color::Rgb(0x7f8c8d)};
  static constexpr auto Members() {
    using PersistentStorage::Member;
    return PersistentStorage::MemberList(Member("text", &BoxMoreLook::text), Member("position", &BoxMoreLook::position),
                                         Member("fontSize", &BoxMoreLook::fontSize), Member("color", &BoxMoreLook::color));
  }
};

// Money pop-ups: large, over the road, and kept apart from one another.
struct FlyMoneyLook {
  float gap = 8.f;        // the least room between two pop-ups, reference pixels
  float fontSize = 44.f;
  float fadeTime = 1.1f;  // of both the fade and the rise
  float rise = 110.f;     // reference pixels
  Rgba color{engine::Color::Rgb(0xffd23f)};
  static constexpr auto Members() {
    using PersistentStorage::Member;
    return PersistentStorage::MemberList(Member("gap", &FlyMoneyLook::gap), Member("fontSize", &FlyMoneyLook::fontSize),
                                         Member("fadeTime", &FlyMoneyLook::fadeTime), Member("rise", &FlyMoneyLook::rise),
                                         Member("color", &FlyMoneyLook::color));
  }
};

// A piece held under the finger, the targets that would take it, and a drop sent back.
struct DragLook {
  float lift = 1.3f;                  // size over the piece's size at rest
  Xy fingerOffset{0.f, 28.f};         // from the finger, so the finger does not hide it
  Xy shadowOffset{10.f, -22.f};
  float shadowScale = 1.f;            // the shadow's width over the piece's
  float shadowAlpha = 0.35f;
  float pickTime = 0.08f;             // growing to its lifted size
  float settleTime = 0.14f;           // back into its cell
  float highlight = 0.42f;            // how far a target lights up at the top of its pulse
  float highlightTime = 0.45f;        // half a pulse
  float refusedShakeTime = 0.35f;
  float refusedShakeStrength = 0.05f; // world units
  int refusedShakeVibrato = 22;
  float reasonSize = 40.f;
  float reasonRise = 60.f;
  float reasonTime = 0.9f;
  Rgba reasonColor{engine::Color::Rgb(0xff5a4e)};
  std::string maxText = "MAX";             // the object is at its highest level
  std::string needText = "NEED Lv.{0}";    // the level the object takes next, at least
  static constexpr auto Members() {
    using PersistentStorage::Member;
    return PersistentStorage::MemberList(
        Member("lift", &DragLook::lift), Member("fingerOffset", &DragLook::fingerOffset),
        Member("shadowOffset", &DragLook::shadowOffset), Member("shadowScale", &DragLook::shadowScale),
        Member("shadowAlpha", &DragLook::shadowAlpha), Member("pickTime", &DragLook::pickTime),
        Member("settleTime", &DragLook::settleTime), Member("highlight", &DragLook::highlight),
        Member("highlightTime", &DragLook::highlightTime), Member("refusedShakeTime", &DragLook::refusedShakeTime),
        Member("refusedShakeStrength", &DragLook::refusedShakeStrength),
        Member("refusedShakeVibrato", &DragLook::refusedShakeVibrato), Member("reasonSize", &DragLook::reasonSize),
        Member("reasonRise", &DragLook::reasonRise), Member("reasonTime", &DragLook::reasonTime),
        Member("reasonColor", &DragLook::reasonColor), Member("maxText", &DragLook::maxText),
        Member("needText", &DragLook::needText));
  }
};

// A text that pops up on screen and goes: a reward, a level reached, a price paid.
struct CalloutLook {
  float size = 56.f;          // font size
  Rgba color{engine::Color::Rgb(0xffffff)};
  float rise = 70.f;          // reference pixels over its time (below 0: it sinks)
  float time = 0.9f;
  float pop = 1.25f;          // scale at the top of its pop-in
  float hold = 0.5f;          // the share of its time it stays fully seen before it fades
  static constexpr auto Members() {
    using PersistentStorage::Member;
    return PersistentStorage::MemberList(Member("size", &CalloutLook::size), Member("color", &CalloutLook::color),
                                         Member("rise", &CalloutLook::rise), Member("time", &CalloutLook::time),
                                         Member("pop", &CalloutLook::pop), Member("hold", &CalloutLook::hold));
  }
};

// A burst of light and sparks in the world.
struct BurstLook {
  Rgba startColor{engine::Color::Rgb(0xfff6b0)};
  Rgba endColor{engine::Color::Rgb(0xff8a1f, 0.f)};
  int count = 18;
  float size = 0.25f;         // world units, at the start; a quarter of it at the end
  float speed = 4.f;
  float lifetime = 0.45f;
  float spread = 90.f;        // degrees off straight up
  float gravity = -2.f;       // world units per second squared, up
  float height = 0.9f;        // over the place it bursts at
  static constexpr auto Members() {
    using PersistentStorage::Member;
    return PersistentStorage::MemberList(Member("startColor", &BurstLook::startColor), Member("endColor", &BurstLook::endColor),
                                         Member("count", &BurstLook::count), Member("size", &BurstLook::size),
                                         Member("speed", &BurstLook::speed), Member("lifetime", &BurstLook::lifetime),
                                         Member("spread", &BurstLook::spread), Member("gravity", &BurstLook::gravity),
                                         Member("height", &BurstLook::height));
  }
};

// A scale punch: grows at once, springs back.
struct PunchLook {
  float scale = 1.3f;
  float time = 0.3f;
  static constexpr auto Members() {
    using PersistentStorage::Member;
    return PersistentStorage::MemberList(Member("scale", &PunchLook::scale), Member("time", &PunchLook::time));
  }
};

// The payoff of a kill, before the bonus choice comes: a burst at the wreck, the reward in
// large, coins flying from there to the counter, and the counter counting up as they land.
struct KillLook {
  BurstLook burst;
  CalloutLook reward{84.f, Rgba(engine::Color::Rgb(0xffd23f)), 30.f, 1.0f, 1.3f, 0.7f};
  std::string rewardText = "+{0:short}$";
  int coins = 9;               // at most kMaxCoins
  float coinSize = 40.f;
  float scatter = 90.f;        // how far the coins fly out first, reference pixels
  float scatterTime = 0.22f;
  float flightTime = 0.45f;
  float stagger = 0.04f;       // between two coins setting off
  float countTime = 0.4f;      // the counter's count once the first coin is in
  int countSteps = 8;          // numbers it shows on its way up (each one a text drawn anew)
  PunchLook counterPunch{1.3f, 0.18f};  // the counter's coin, as each coin lands
  float choiceDelay = 1.1f;    // before the bonus choice fades in
  static constexpr int kMaxCoins = 64;
  static constexpr auto Members() {
    using PersistentStorage::Member;
    return PersistentStorage::MemberList(
        Member("burst", &KillLook::burst), Member("reward", &KillLook::reward), Member("rewardText", &KillLook::rewardText),
        Member("coins", &KillLook::coins), Member("coinSize", &KillLook::coinSize), Member("scatter", &KillLook::scatter),
        Member("scatterTime", &KillLook::scatterTime), Member("flightTime", &KillLook::flightTime),
        Member("stagger", &KillLook::stagger), Member("countTime", &KillLook::countTime),
        Member("countSteps", &KillLook::countSteps),
        Member("counterPunch", &KillLook::counterPunch), Member("choiceDelay", &KillLook::choiceDelay));
  }
};

// A new piece on the board grows in with a spring; a purchase shows what it cost and the new
// price.
struct BuyLook {
  float popTime = 0.35f;
  float pop = 1.08f;           // a new piece grows past its size before it settles
  float mergePop = 1.25f;      // and a merged one further
  CalloutLook cost{40.f, Rgba(engine::Color::Rgb(0xff5a4e)), -46.f, 0.8f, 1.15f, 0.5f};
  std::string costText = "-{0:short}$";
  Xy costOffset{70.f, -56.f};  // from the money counter's coin
  PunchLook pricePunch{1.35f, 0.3f};  // the price label
  Rgba priceFlash{engine::Color::Rgb(0xfff27a)};
  float flashTime = 0.45f;     // the price label's colour back from the flash
  static constexpr auto Members() {
    using PersistentStorage::Member;
    return PersistentStorage::MemberList(Member("popTime", &BuyLook::popTime), Member("pop", &BuyLook::pop),
                                         Member("mergePop", &BuyLook::mergePop), Member("cost", &BuyLook::cost),
                                         Member("costText", &BuyLook::costText), Member("costOffset", &BuyLook::costOffset),
                                         Member("pricePunch", &BuyLook::pricePunch), Member("priceFlash", &BuyLook::priceFlash),
                                         Member("flashTime", &BuyLook::flashTime));
  }
};

// A merge bursts at the new piece and calls its level out.
struct MergeLook {
  BurstLook burst{Rgba(engine::Color::Rgb(0xffffff)), Rgba(engine::Color::Rgb(0x8fd3ff, 0.f)), 14, 0.08f, 1.6f, 0.4f, 80.f, -2.f, 0.12f};
  CalloutLook callout{44.f, Rgba(engine::Color::Rgb(0xffffff)), 60.f, 0.8f, 1.3f, 0.5f};
  std::string calloutText = "Lv.{0}!";
  static constexpr auto Members() {
    using PersistentStorage::Member;
    return PersistentStorage::MemberList(Member("burst", &MergeLook::burst), Member("callout", &MergeLook::callout),
                                         Member("calloutText", &MergeLook::calloutText));
  }
};

// An upgrade flashes on the new stage and calls it out with its level.
struct UpgradeLook {
  BurstLook burst{Rgba(engine::Color::Rgb(0xffffff)), Rgba(engine::Color::Rgb(0xffd23f, 0.f)), 22, 0.3f, 3.f, 0.5f, 90.f, -2.f, 0.6f};
  Rgba flashColor{engine::Color::Rgb(0xfff6c8)};  // added to what is behind it
  float towardCamera = 1.2f;   // world units from the stage towards the camera: seen in front of it
  float flashSize = 2.6f;      // world units, at its largest
  float flashTime = 0.35f;
  CalloutLook callout{46.f, Rgba(engine::Color::Rgb(0xfff27a)), 50.f, 1.2f, 1.3f, 0.6f};
  float calloutHeight = 0.9f;  // world units over the burst
  std::string weaponText = "WEAPON Lv.{0}";
  std::string carText = "CAR Lv.{0}";
  PunchLook badgePunch{1.3f, 0.35f};  // the upgraded one's badge in the top bar
  static constexpr auto Members() {
    using PersistentStorage::Member;
    return PersistentStorage::MemberList(Member("burst", &UpgradeLook::burst), Member("flashColor", &UpgradeLook::flashColor),
                                         Member("towardCamera", &UpgradeLook::towardCamera),
                                         Member("flashSize", &UpgradeLook::flashSize), Member("flashTime", &UpgradeLook::flashTime),
                                         Member("callout", &UpgradeLook::callout), Member("calloutHeight", &UpgradeLook::calloutHeight),
                                         Member("weaponText", &UpgradeLook::weaponText), Member("carText", &UpgradeLook::carText),
                                         Member("badgePunch", &UpgradeLook::badgePunch));
  }
};

struct EffectsConfig {
  LevelBadgeLook levelBadge;
  BoxCountLook boxCount;
  BoxMoreLook boxMore;
  FlyMoneyLook flyMoney;
  DragLook drag;
  KillLook kill;
  BuyLook buy;
  MergeLook merge;
  UpgradeLook upgrade;

  static constexpr auto Members() {
    using PersistentStorage::Member;
    return PersistentStorage::MemberList(Member("levelBadge", &EffectsConfig::levelBadge),
                                         Member("boxCount", &EffectsConfig::boxCount),
                                         Member("boxMore", &EffectsConfig::boxMore),
                                         Member("flyMoney", &EffectsConfig::flyMoney), Member("drag", &EffectsConfig::drag),
                                         Member("kill", &EffectsConfig::kill), Member("buy", &EffectsConfig::buy),
                                         Member("merge", &EffectsConfig::merge), Member("upgrade", &EffectsConfig::upgrade));
  }

  static std::filesystem::path PathIn(const std::filesystem::path& assetsDir);
  // Throws PersistentStorage::ConfigError naming the file and the member at fault.
  static EffectsConfig Load(const std::filesystem::path& assetsDir);
  static EffectsConfig FromText(std::string_view text, std::string_view source);
};

}  // namespace scenes

namespace PersistentStorage {

template <>
struct Codec<scenes::Xy> {
  static void Write(std::string& out, const scenes::Xy& v);
  static bool Read(const Json& json, scenes::Xy& target, ReadContext& context);
};

}  // namespace PersistentStorage
