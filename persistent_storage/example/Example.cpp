/*
 * Ties a view and two buttons to one storage object. Loading hands the record to the view, and
 * saving collects it from there. The click handlers dereference the optional unchecked, so
 * OnCreate must have filled it first.
 */
#include "persistent_storage/example/Example.h"

#include "engine/core/Scene.h"
#include "engine/platform/PreferenceStoreService.h"
#include "engine/ui/UIButton.h"
#include "persistent_storage/PersistentStorage.h"
#include "persistent_storage/example/PlayerView.h"

namespace PersistentStorage::Example {

void Example::OnCreate() {
  if (auto* button = saveButton.Get()) button->OnClick.Add(this, &Example::OnSaveClicked);
  if (auto* button = loadButton.Get()) button->OnClick.Add(this, &Example::OnLoadClicked);

  // The hooks hold the handle and resolve it at each call, so a missing view skips the display and
  // a save falls back on the held record.
  const engine::Handle<PlayerView> view = playerView;
  PlayerStorageObject object(
      defaultData,
      [view](PlayerStorageObject::PlayerData& data) {
        if (auto* v = view.Get()) v->Initialize(data);
      },
      [view, this] {
        if (auto* v = view.Get()) return v->Parse();
        return _playerStorageObject->Data();
      });
  // Filled before loading; the save hook reads this member, not the moved-from local.
  _playerStorageObject.emplace(std::move(object));
  PersistentStorage::Load(*_playerStorageObject, GetScene().Service<engine::PreferenceStoreService>().Store());
}

void Example::OnSaveClicked() {
  PersistentStorage::Save(*_playerStorageObject, GetScene().Service<engine::PreferenceStoreService>().Store());
}

void Example::OnLoadClicked() {
  PersistentStorage::Load(*_playerStorageObject, GetScene().Service<engine::PreferenceStoreService>().Store());
}

}  // namespace PersistentStorage::Example
