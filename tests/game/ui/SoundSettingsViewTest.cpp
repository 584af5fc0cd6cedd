// The sound settings of the top bar, pressed as a finger would: the panel opens and closes,
// each switch turns its half of the sound off and on, the choice is saved under its own key
// and comes back at the next start, and a muted run saves nothing.
#include "engine/core/Scene.h"
#include "engine/platform/AudioService.h"
#include "engine/platform/PreferenceStore.h"
#include "engine/ui/TextLabel.h"
#include "game/audio/AudioAssets.h"
#include "game/storage/SoundSettingsStorageObject.h"
#include "game/ui/SoundSettingsView.h"
#include "tests/game/SavedRecord.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using Plugins::Code::StorageObjects::SoundSettingsStorageObject;
using Plugins::Code::UI::SoundSettingsView;
using scenes::SettingsButton;
using testing_support::GameSceneFixture;

SoundSettingsView& View(GameSceneFixture& game) { return *game.Scene().FindComponent<SoundSettingsView>(); }
engine::AudioService& Audio(GameSceneFixture& game) { return game.Scene().Service<engine::AudioService>(); }

bool Press(GameSceneFixture& game, SettingsButton button) {
  const auto point = game.Probe().SettingsPoint(button);
  return point && game.ClickAt(*point);
}

// What the player reads and what the sound does, in one line.
std::string State(GameSceneFixture& game) {
  SoundSettingsView& view = View(game);
  return view.musicLabel->Text() + " / " + view.effectsLabel->Text() + " | music " +
         (Audio(game).MusicOn() ? "on" : "off") + ", effects " + (Audio(game).EffectsOn() ? "on" : "off");
}

TEST(SoundSettings, EachSwitchTurnsItsHalfOffAndTheChoiceComesBack) {
  GameSceneFixture game(saved_record::Saved(0.f));
  game.Step();
  EXPECT_EQ(State(game), "Music: on / Sound: on | music on, effects on");
  EXPECT_FALSE(game.Probe().SettingsPoint(SettingsButton::Music)) << "the switches hide with their panel";
  EXPECT_FALSE(game.Store().HasKey(SoundSettingsStorageObject::kPrefKey)) << "nothing saved before a choice";

  ASSERT_TRUE(Press(game, SettingsButton::Open));
  EXPECT_TRUE(View(game).PanelOpen());
  ASSERT_TRUE(Press(game, SettingsButton::Music));
  EXPECT_EQ(State(game), "Music: off / Sound: on | music off, effects on");
  ASSERT_TRUE(Press(game, SettingsButton::Sound));
  ASSERT_TRUE(Press(game, SettingsButton::Sound));
  ASSERT_TRUE(Press(game, SettingsButton::Sound));
  EXPECT_EQ(State(game), "Music: off / Sound: off | music off, effects off");
  ASSERT_TRUE(Press(game, SettingsButton::Open));
  EXPECT_FALSE(View(game).PanelOpen());

  // Its own key, apart from the progress record.
  EXPECT_EQ(game.Store().GetString(SoundSettingsStorageObject::kPrefKey), R"({"Music":false,"Effects":false})");
  EXPECT_EQ(game.StoredRecordText().find("Music"), std::string::npos);
  game.Restart();
  game.Step();
  EXPECT_EQ(State(game), "Music: off / Sound: off | music off, effects off");
  EXPECT_FALSE(View(game).PanelOpen());
}

TEST(SoundSettings, EffectsOffSilenceTheDirector) {
  static const auto assets = Plugins::Code::Audio::AudioAssets::Load(GameSceneFixture::GameAssetsDir());
  auto options = saved_record::Saved(100.f);
  options.soundCues = &assets.cues;
  GameSceneFixture game(options);
  game.Step();
  ASSERT_TRUE(Press(game, SettingsButton::Open));
  ASSERT_TRUE(Press(game, SettingsButton::Sound));
  const uint64_t before = Audio(game).PlayedCount();
  game.Tap();
  game.ClickBuy();
  game.Step(10);
  EXPECT_EQ(Audio(game).PlayedCount(), before);
  // Turning them back on is heard: the switch's own click.
  ASSERT_TRUE(Press(game, SettingsButton::Sound));
  ASSERT_FALSE(Audio(game).Recent().empty());
  EXPECT_EQ(Audio(game).Recent().back().name, "click");
}

TEST(SoundSettings, AMutedRunStartsSilentAndSavesNothingUnlessThePlayerChooses) {
  GameSceneFixture game(saved_record::Saved(0.f));
  game.Step();
  View(game).MuteForThisRun();
  EXPECT_EQ(State(game), "Music: off / Sound: off | music off, effects off");
  game.Restart();
  game.Step();
  EXPECT_EQ(State(game), "Music: on / Sound: on | music on, effects on") << "the next plain start sounds";
  View(game).MuteForThisRun();
  ASSERT_TRUE(Press(game, SettingsButton::Open));
  ASSERT_TRUE(Press(game, SettingsButton::Music));
  // What the player sees is what is kept: music on by choice, effects still off.
  EXPECT_EQ(game.Store().GetString(SoundSettingsStorageObject::kPrefKey), R"({"Music":true,"Effects":false})");
}

TEST(SoundSettings, AnUnreadableSavedChoiceIsKeptAsideAndSoundStaysOn) {
  GameSceneFixture::Options options = saved_record::Saved(0.f);
  options.build = false;
  GameSceneFixture game(options);
  game.Store().SetString(SoundSettingsStorageObject::kPrefKey, "{\"Music\": \"loud\"}");
  game.Build();
  game.Step();
  EXPECT_EQ(State(game), "Music: on / Sound: on | music on, effects on");
  EXPECT_EQ(game.Store().GetString("SoundSettings.unreadable"), "{\"Music\": \"loud\"}");
}

}  // namespace
