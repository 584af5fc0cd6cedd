// The notice that the player's progress is not being kept: shown for as long as the
// preference store holds changes only in memory (a failing disk or browser storage, or a
// store that could not be opened) or the record is held back (a save played on smaller
// content), hidden again once saving works. Without it a failing
// save plays on silently and the player learns of the loss at the next start.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class SceneNode;
}  // namespace engine
namespace Plugins::Code::User {
class PlayerDataHolder;
}

namespace Plugins::Code::UI {

class SaveNoticeView : public engine::Component {
 public:
  // Authored: the notice itself, switched on and off.
  engine::Handle<engine::SceneNode> notice;

  bool Shown() const { return _shown; }

  void OnStart() override;
  void OnUpdate(float deltaTime) override;

 private:
  void Show(bool shown);
  bool _shown = true;
  engine::Handle<User::PlayerDataHolder> _holder;
};

}  // namespace Plugins::Code::UI
