// Shows the example's record in three input fields and a list of achievement lines, and
// reads the edited numbers back. It is the storage object's pair of hooks: Initialize after
// every load, Parse before every save.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "persistent_storage/example/PlayerStorageObject.h"

#include <optional>
#include <string>
#include <vector>

namespace engine {
class SceneNode;
class TextInputField;
class TextLabel;
class UIButton;
}  // namespace engine

namespace PersistentStorage::Example {

class PlayerView : public engine::Component {
 public:
  // Authored.
  engine::Handle<engine::TextInputField> healthPlace;
  engine::Handle<engine::TextInputField> armorPlace;
  engine::Handle<engine::TextInputField> moneyPlace;
  // One achievement line, authored hidden; copies are made under its parent, each one a
  // line below the one before.
  engine::Handle<engine::TextLabel> achievementPrototype;
  engine::Handle<engine::UIButton> addAchievementButton;

  void OnCreate() override;

  // Shows `data`, which stays the record this view edits (the storage object's own).
  void Initialize(PlayerStorageObject::PlayerData& data);
  // The shown record with every field whose text parses replaced by the parsed value.
  PlayerStorageObject::PlayerData Parse();

  // The achievement lines now shown, in order.
  std::vector<engine::SceneNode*> AchievementLines() const;

 private:
  void AddAchievement();
  engine::SceneNode* CreateAchievement(const std::string& text);

  std::optional<std::vector<engine::Handle<engine::SceneNode>>> _achievements;
  PlayerStorageObject::PlayerData* _playerData = nullptr;
};

}  // namespace PersistentStorage::Example
