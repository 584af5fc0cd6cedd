// The detail box's count: a badge with how many pieces the box keeps, and the pieces seen
// inside the bin, both shown only while it keeps any. The badge pops when the count changes.
// A view only: the count is the record's list of stored levels.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/tween/Tween.h"

namespace engine {
class SceneNode;
class TextLabel;
}  // namespace engine
namespace Plugins::Code::User {
class PlayerDataHolder;
}

namespace Plugins::Code::UI {

class BoxCountView : public engine::Component {
 public:
  // Authored.
  engine::Handle<User::PlayerDataHolder> playerDataHolder;
  engine::Handle<engine::SceneNode> badge;
  engine::Handle<engine::TextLabel> countText;
  engine::Handle<engine::SceneNode> contents;
  float popScale = 1.35f;  // of the badge, at the top of its pop
  float popTime = 0.22f;

  // The count shown now.
  int Shown() const { return _shown; }

  void OnStart() override;
  void OnUpdate(float deltaTime) override;

 private:
  void Show(int count, bool pop);
  int _shown = -1;
  engine::Vec3 _rest{1.f};
  engine::TweenHandle _pop;
};

}  // namespace Plugins::Code::UI
