// The sound director on the real scene with the shipped cues, played with a finger: each
// moment asks for its effect (at its pitch), a press is heard once, bursts are thinned, and
// a scene with sound plays exactly the game a silent one plays.
#include "engine/core/Scene.h"
#include "engine/platform/AudioService.h"
#include "game/audio/AudioAssets.h"
#include "game/ui/CelebrationView.h"
#include "game/ui/FlyMoneyViewManager.h"
#include "tests/game/CombatTestSupport.h"
#include "tests/support/ShippedConfigs.h"
#include "tests/game/SavedRecord.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

namespace {

using Plugins::Code::Audio::AudioAssets;
using Plugins::Code::Audio::SoundCues;
using saved_record::Saved;
using scenes::DragTarget;
using testing_support::GameSceneFixture;

const SoundCues& ShippedCues() {
  static const AudioAssets assets = AudioAssets::Load(GameSceneFixture::GameAssetsDir());
  return assets.cues;
}

GameSceneFixture::Options WithSound(GameSceneFixture::Options options) {
  options.soundCues = &ShippedCues();
  return options;
}

engine::AudioService& Audio(GameSceneFixture& game) { return game.Scene().Service<engine::AudioService>(); }

// The cue's own sound for any of its variants (the shipped cues name them), else `name`.
std::string CueSound(const std::string& name) {
  const SoundCues& c = ShippedCues();
  for (const auto* cue : {&c.tap, &c.shot, &c.hit, &c.partOff, &c.enemyDestroyed, &c.money, &c.buy, &c.merge,
                          &c.weaponUpgrade, &c.carUpgrade, &c.boxIn, &c.boxOut, &c.bonusShown, &c.bonusPicked, &c.click,
                          &c.dropRefused})
    for (const std::string& v : cue->variants)
      if (v == name) return cue->sound;
  return name;
}

// The requests since `from` (a PlayedCount), as "name" or "name@semitones".
std::vector<std::string> RequestsSince(GameSceneFixture& game, uint64_t from) {
  const auto& recent = Audio(game).Recent();
  const uint64_t count = Audio(game).PlayedCount();
  std::vector<std::string> out;
  for (size_t i = recent.size() - static_cast<size_t>(count - from); i < recent.size(); ++i) {
    const auto& r = recent[i];
    char pitch[16];
    std::snprintf(pitch, sizeof pitch, "@%.2f", static_cast<double>(r.request.semitones));
    out.push_back(CueSound(r.name) + (r.request.semitones != 0.f ? pitch : ""));
  }
  return out;
}

TEST(SoundDirector, EachMomentAsksForItsSoundAtItsPitch) {
  struct Case {
    const char* name;
    std::vector<std::optional<int>> board;
    std::vector<int32_t> trash;
    std::function<void(GameSceneFixture&)> act;
    std::vector<std::string> expected;
  };
  const std::vector<Case> cases = {
      // The tap bonus is 1.25 after one tap: a quarter of the cue's two semitones per unit.
      {"tap", {}, {}, [](GameSceneFixture& g) { g.Tap(); }, {"tap@0.50"}},
      // A press whose moment has a sound of its own is not clicked as well.
      {"buy", {}, {}, [](GameSceneFixture& g) { g.ClickBuy(); }, {"buy"}},
      {"merge rises with the new level", {2, 2}, {}, [](GameSceneFixture& g) { g.Drag({0, 0}, DragTarget::Cell(0, 1)); },
       {"merge@3.00"}},
      {"refused drop", {2, 1}, {}, [](GameSceneFixture& g) { g.Drag({0, 0}, DragTarget::Cell(0, 1)); },
       {"drop.refused"}},
      {"weapon upgrade", {3}, {}, [](GameSceneFixture& g) { g.Drag({0, 0}, DragTarget::Weapon()); },
       {"upgrade.weapon@1.50"}},
      {"car upgrade", {2}, {}, [](GameSceneFixture& g) { g.Drag({0, 0}, DragTarget::Car()); }, {"upgrade.car@1.00"}},
      {"into the box", {1}, {}, [](GameSceneFixture& g) { g.Drag({0, 0}, DragTarget::Box()); }, {"box.in"}},
      {"out of the box", {}, {4},
       [](GameSceneFixture& g) {
         g.ClickBox();
         g.ClickBoxEntry(0);
       },
       {"box.out"}},
      {"a button without a sound of its own clicks",
       {},
       {},
       [](GameSceneFixture& g) { g.ClickAt(*g.Probe().SettingsPoint(scenes::SettingsButton::Open)); },
       {"click"}},
      {"a celebration", {}, {},
       [](GameSceneFixture& g) {
         g.Scene().FindComponent<Plugins::Code::UI::CelebrationView>()->Celebrate(Plugins::Code::UI::CelebrationKind::RoadLook,
                                                                                  "NEW ROAD!", "Snow");
       },
       {"celebration"}},
      {"a new round is the big one", {}, {},
       [](GameSceneFixture& g) {
         g.Scene().FindComponent<Plugins::Code::UI::CelebrationView>()->Celebrate(Plugins::Code::UI::CelebrationKind::NewRound,
                                                                                  "ROUND 2!", "");
       },
       {"celebration.big"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameSceneFixture game(WithSound(Saved(100.f, c.board, c.trash)));
    game.Step();
    const uint64_t before = Audio(game).PlayedCount();
    c.act(game);
    game.Step();
    EXPECT_EQ(RequestsSince(game, before), c.expected);
  }
}

TEST(SoundDirector, TheShotFollowsTheWeaponLevelAndWandersInPitch) {
  struct Case {
    int weaponLevel;
    const char* sound;
  };
  for (const Case& c : std::vector<Case>{{0, "shot.light"}, {3, "shot.medium"}}) {
    SCOPED_TRACE(c.weaponLevel);
    GameSceneFixture game(WithSound(Saved(0.f, {}, {}, c.weaponLevel)));
    std::vector<float> pitches;
    ASSERT_TRUE(game.RunUntil(
        [&] {
          // A strong weapon kills the first enemy in a shot or two: the next one comes after
          // a bonus is picked.
          if (game.BonusButtonsReady()) game.ClickBonus(scenes::BonusKind::Income);
          for (const auto& r : Audio(game).Recent())
            if (r.name.rfind("shot.", 0) == 0) {
              EXPECT_EQ(r.name, c.sound);
              pitches.push_back(r.request.semitones);
            }
          const bool enough = pitches.size() >= 4;
          if (!enough) pitches.clear();
          return enough;
        },
        60 * 30));
    const float jitter = ShippedCues().shot.pitchJitter;
    for (float p : pitches) EXPECT_LE(std::fabs(p), jitter);
    EXPECT_GT(std::set<float>(pitches.begin(), pitches.end()).size(), 1u) << "not one pitch for every shot";
  }
  // The data decides for levels to come too: from the last entry's level up, its sound.
  const SoundCues& cues = ShippedCues();
  EXPECT_EQ(cues.ShotSoundFor(testing_support::ShippedTopWeaponLevel()), cues.shotByWeaponLevel.back().sound);
  SoundCues none;
  none.shot.sound = "fallback";
  EXPECT_EQ(none.ShotSoundFor(5), "fallback");
}

TEST(SoundDirector, ABurstOfCoinsIsThinnedToItsInterval) {
  GameSceneFixture game(WithSound(Saved(0.f)));
  game.Step();
  auto* money = game.Scene().FindComponent<Plugins::Code::UI::FlyMoneyViewManager>();
  const auto coins = [&] {
    int n = 0;
    for (const auto& r : Audio(game).Recent()) n += CueSound(r.name) == "coin";
    return n;
  };
  for (int i = 0; i < 5; ++i) money->AddMoneyAndShow(1.f);
  EXPECT_EQ(coins(), 1) << "five coins in one frame sound once";
  game.RunSeconds(ShippedCues().money.minInterval + 0.02f);
  money->AddMoneyAndShow(1.f);
  EXPECT_EQ(coins(), 2);
  // Every coin was credited all the same.
  EXPECT_FLOAT_EQ(game.Record().Money, 6.f);
}

// A moment with variants never sounds the same variant twice in a row, and uses them all; the
// kill holds the rest of the mix down; the music follows the kill count's stage.
TEST(SoundDirector, VariantsTakeTurnsTheKillDucksAndTheMusicFollowsTheStage) {
  const SoundCues& cues = ShippedCues();
  ASSERT_FALSE(cues.hit.variants.empty());
  ASSERT_GT(cues.enemyDestroyed.duckSeconds, 0.f);
  ASSERT_GE(cues.musicByKills.size(), 2u);
  GameSceneFixture game(WithSound(Saved(0.f)));
  std::vector<std::string> hits;
  bool ducked = false;
  uint64_t seen = 0;
  ASSERT_TRUE(game.RunUntil(
      [&] {
        if (game.BonusButtonsReady()) game.ClickBonus(scenes::BonusKind::FireRate);
        const auto& recent = Audio(game).Recent();
        const uint64_t count = Audio(game).PlayedCount();
        for (size_t i = recent.size() - std::min<size_t>(recent.size(), static_cast<size_t>(count - seen)); i < recent.size(); ++i) {
          const auto& r = recent[i];
          if (CueSound(r.name) == cues.hit.sound) hits.push_back(r.name);
          if (r.name == cues.enemyDestroyed.sound)
            ducked = r.request.duckSeconds == cues.enemyDestroyed.duckSeconds && r.request.duckGain == cues.enemyDestroyed.duckGain;
        }
        seen = count;
        return ducked && hits.size() >= 12;
      },
      60 * 60));
  for (size_t i = 1; i < hits.size(); ++i) EXPECT_NE(hits[i], hits[i - 1]) << "hit " << i;
  EXPECT_EQ(std::set<std::string>(hits.begin(), hits.end()).size(), cues.hit.variants.size() + 1);
  EXPECT_EQ(Audio(game).MusicPiece(), cues.MusicFor(0));
  // A save past the second stage plays the second stage's piece from the start.
  Plugins::Code::User::PlayerData data;
  data.CurrentDetailPrice = 10;
  data.IncomeMultiplier = data.FireRateMultiplier = 1.f;
  data.TapWasShown = data.DetailMergeTutorialWasShown = data.WeaponMergeTutorialWasShown = data.BoxTutorialWasShown = true;
  data.EnemyKilled = cues.musicByKills[1].fromKills;
  GameSceneFixture::Options late;
  late.storedRecord = PersistentStorage::ToJson(data);
  GameSceneFixture second(WithSound(late));
  second.Step();
  EXPECT_EQ(second.Scene().Service<engine::AudioService>().MusicPiece(), cues.musicByKills[1].piece);
}

TEST(SoundDirector, ASceneWithSoundPlaysTheSameGameAsASilentOne) {
  const auto play = [](const SoundCues* cues) {
    auto options = Saved(200.f, {0, 0, 1});
    options.seed = 11;
    options.soundCues = cues;
    GameSceneFixture game(options);
    for (int round = 0; round < 6; ++round) {
      game.Tap();
      game.Step(30);
      game.ClickBuy();
      game.Drag({0, 0}, DragTarget::Cell(0, 1));
      game.Step(90);
      if (game.BonusButtonsReady()) game.ClickBonus(scenes::BonusKind::Income);
    }
    return std::make_tuple(game.StoredRecordText(), game.Board(), game.EnemyOnRoad().has_value(),
                           Audio(game).PlayedCount());
  };
  const auto silent = play(nullptr);
  const auto sounding = play(&ShippedCues());
  EXPECT_EQ(std::get<0>(sounding), std::get<0>(silent));
  EXPECT_EQ(std::get<1>(sounding), std::get<1>(silent));
  EXPECT_EQ(std::get<2>(sounding), std::get<2>(silent));
  EXPECT_EQ(std::get<3>(silent), 0u) << "a scene without a director asks for nothing";
  EXPECT_GT(std::get<3>(sounding), 10u);
}

}  // namespace
