// The storage example scene's component: loads the example record into the view at
// creation, and saves or loads it again when its buttons are clicked.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "persistent_storage/example/PlayerStorageObject.h"

#include <optional>

namespace engine {
class UIButton;
}

namespace PersistentStorage::Example {

class PlayerView;

class Example : public engine::Component {
 public:
  // Authored.
  PlayerStorageObject::PlayerData defaultData;
  engine::Handle<PlayerView> playerView;
  engine::Handle<engine::UIButton> saveButton;
  engine::Handle<engine::UIButton> loadButton;

  void OnCreate() override;

  PlayerStorageObject& StorageObject() { return *_playerStorageObject; }

 private:
  void OnSaveClicked();
  void OnLoadClicked();

  std::optional<PlayerStorageObject> _playerStorageObject;
};

}  // namespace PersistentStorage::Example
