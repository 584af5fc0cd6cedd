/*
 * Keeps two sound switches in `_current` and mirrors them to the audio service, the two labels and
 * the preference store. OnCreate loads the stored pair, hooks up the buttons, hides the panel and
 * applies the result. A toggle flips one flag, then goes through Apply and Save, while muting for
 * the run stops at Apply.
 */
#include "game/ui/SoundSettingsView.h"

#include "engine/core/Scene.h"
#include "engine/platform/AudioService.h"
#include "engine/platform/PreferenceStoreService.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UIButton.h"
#include "game/storage/SoundSettingsStorageObject.h"
#include "persistent_storage/PersistentStorage.h"

namespace Plugins::Code::UI {

// Constructor and destructor are defined here because the header only forward-declares the storage
// type, and destroying its unique_ptr needs the full type.
SoundSettingsView::SoundSettingsView() = default;
SoundSettingsView::~SoundSettingsView() = default;

void SoundSettingsView::OnCreate() {
  _storage = std::make_unique<StorageObjects::SoundSettingsStorageObject>();
  PersistentStorage::PersistentStorage::Load(*_storage, GetScene().Service<engine::PreferenceStoreService>().Store());
  _current = _storage->Data();
  if (engine::UIButton* button = openButton.Get()) button->OnClick.Add(this, &SoundSettingsView::TogglePanel);
  if (engine::UIButton* button = musicButton.Get()) button->OnClick.Add(this, &SoundSettingsView::ToggleMusic);
  if (engine::UIButton* button = effectsButton.Get()) button->OnClick.Add(this, &SoundSettingsView::ToggleEffects);
  if (engine::SceneNode* node = panel.Get()) node->SetActive(false);
  Apply();
}

void SoundSettingsView::MuteForThisRun() {
  // Changes the working copy and leaves `_storage` alone. Save writes `_current` as a whole, so a
  // later toggle stores both flags as they stand then.
  _current.Music = false;
  _current.Effects = false;
  Apply();
}

bool SoundSettingsView::PanelOpen() const {
  const engine::SceneNode* node = panel.Get();
  // Reads the node's own active flag, not that of its parents; without a panel the answer is
  // false.
  return node && node->ActiveSelf();
}

void SoundSettingsView::TogglePanel() {
  if (engine::SceneNode* node = panel.Get()) node->SetActive(!node->ActiveSelf());
}

void SoundSettingsView::ToggleMusic() {
  _current.Music = !_current.Music;
  Apply();
  Save();
}

void SoundSettingsView::ToggleEffects() {
  _current.Effects = !_current.Effects;
  Apply();
  Save();
}

void SoundSettingsView::Apply() {
  // Pushes both flags whichever one changed, so callers need not say what they touched. Missing
  // labels are skipped and the audio is still set.
  auto& audio = GetScene().Service<engine::AudioService>();
  audio.SetMusicOn(_current.Music);
  audio.SetEffectsOn(_current.Effects);
  if (engine::TextLabel* label = musicLabel.Get()) label->SetText(_current.Music ? musicOnText : musicOffText);
  if (engine::TextLabel* label = effectsLabel.Get()) label->SetText(_current.Effects ? effectsOnText : effectsOffText);
}

void SoundSettingsView::Save() {
  _storage->SetData(_current);
  PersistentStorage::PersistentStorage::Save(*_storage, GetScene().Service<engine::PreferenceStoreService>().Store());
}

}  // namespace Plugins::Code::UI
