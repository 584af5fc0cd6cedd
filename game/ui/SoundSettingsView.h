// The settings button of the top bar and its small panel: music and sound effects, each
// switched on and off by a tap, saved at once under their own key in the preference store
// (not in the progress record) and handed to the scene's AudioService. The saved choice is
// read back at the next start.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/storage/SoundSettings.h"

#include <memory>
#include <string>

namespace engine {
class SceneNode;
class TextLabel;
class UIButton;
}  // namespace engine

namespace Plugins::Code::StorageObjects {
class SoundSettingsStorageObject;
}

namespace Plugins::Code::UI {

class SoundSettingsView : public engine::Component {
 public:
  // Authored.
  engine::Handle<engine::UIButton> openButton;  // shows and hides the panel
  engine::Handle<engine::SceneNode> panel;
  engine::Handle<engine::UIButton> musicButton;
  engine::Handle<engine::UIButton> effectsButton;
  engine::Handle<engine::TextLabel> musicLabel;
  engine::Handle<engine::TextLabel> effectsLabel;
  std::string musicOnText = "Music: on";
  std::string musicOffText = "Music: off";
  std::string effectsOnText = "Sound: on";
  std::string effectsOffText = "Sound: off";

  SoundSettingsView();
  ~SoundSettingsView() override;

  // What is in effect now.
  const Audio::SoundSettings& Settings() const { return _current; }
  // Both off for this run only (the --mute start): nothing is saved until the player
  // changes a setting, so the next plain start sounds as before.
  void MuteForThisRun();
  bool PanelOpen() const;

  // Reads the saved choice before anything can play.
  void OnCreate() override;

 private:
  void TogglePanel();
  void ToggleMusic();
  void ToggleEffects();
  void Apply();
  void Save();

  std::unique_ptr<StorageObjects::SoundSettingsStorageObject> _storage;
  Audio::SoundSettings _current;
};

}  // namespace Plugins::Code::UI
