// One segment of the endless road: its looks are the children of a holder node, and it shows
// one of them, chosen anew each time the road recycles it. Looks may come with progress: a
// look with a range of kill counts is chosen only while the player's kills are within it.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace engine {
class InjectionContainer;
class SceneNode;
}  // namespace engine

namespace Plugins::Code::User {
class PlayerDataHolder;
}

namespace Plugins::Code::Levels {

class Platform : public engine::Component {
 public:
  // The kill counts during which a look can be chosen: from fromKills on, up to but not
  // including untilKills when set.
  struct LookRange {
    int32_t fromKills = 0;
    std::optional<int32_t> untilKills;
    bool Contains(int32_t kills) const { return kills >= fromKills && (!untilKills || kills < *untilKills); }
  };

  engine::Handle<engine::SceneNode> viewsHolder;  // authored
  // Authored, optional: the range of look i (in child order). Without ranges every look can
  // come; a look without a range (past the list's end) can always come.
  std::vector<LookRange> viewRanges;

  // Shows one look chosen uniformly among those the kill count allows (among all when it
  // allows none) and hides the others; the same look can come again.
  void ChangeView();

  void Inject(engine::InjectionContainer& c) override;
  void OnCreate() override;

 private:
  // Kills so far; 0 in a scene without progress.
  int32_t Kills() const;

  User::PlayerDataHolder* playerDataHolder = nullptr;  // injected when the scene has one
  std::vector<engine::Handle<engine::SceneNode>> views;
};

}  // namespace Plugins::Code::Levels
