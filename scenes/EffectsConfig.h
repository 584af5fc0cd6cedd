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

struct EffectsConfig {
  LevelBadgeLook levelBadge;
  BoxCountLook boxCount;
  FlyMoneyLook flyMoney;
  DragLook drag;

  static constexpr auto Members() {
    using PersistentStorage::Member;
    return PersistentStorage::MemberList(Member("levelBadge", &EffectsConfig::levelBadge),
                                         Member("boxCount", &EffectsConfig::boxCount),
                                         Member("flyMoney", &EffectsConfig::flyMoney), Member("drag", &EffectsConfig::drag));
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
