// One segment of the endless road: its looks are the children of a holder node, and it shows
// one of them, or, where the road passes from one look to the next, the near half of one and
// the far half of the other. The road decides which (Road.h: a look holds a stretch of
// segments). Looks may come with progress: a look with a range of kill counts is chosen only
// while the player's kills are within it.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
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
  // The looks the kill count allows now (every look when it allows none), by index.
  std::vector<size_t> AllowedLooks() const;
  size_t LookCount() const { return views.size(); }
  // Shows look `look` alone.
  void Show(size_t look);
  // The near half of `from` and the far half of `to`: what stands on the verges goes by where
  // it stands along the segment, and ground that runs the whole length is cut at the middle.
  void ShowTransition(size_t from, size_t to);
  // The look shown (the far one of a transition), or -1 before the first.
  int64_t Shown() const { return _shown; }

  void Inject(engine::InjectionContainer& c) override;
  void OnCreate() override;

 private:
  // The kill count the looks are measured against (PlayerDataHolder::UnlockKills); 0 in a
  // scene without progress.
  int32_t Kills() const;

  // A part of a look as authored: a transition moves and hides parts, a plain look puts
  // them back.
  struct Rest {
    engine::Handle<engine::SceneNode> node;
    engine::Vec3 position{0.f};
    engine::Vec3 scale{1.f};
  };
  enum class Half { Whole, Near, Far };
  void ShowPart(size_t look, Half half);

  User::PlayerDataHolder* playerDataHolder = nullptr;  // injected when the scene has one
  std::vector<engine::Handle<engine::SceneNode>> views;
  std::vector<std::vector<Rest>> _rest;  // per look, its parts
  float _length = 0.f;                   // the parts' extent along z, as authored
  int64_t _shown = -1;
};

}  // namespace Plugins::Code::Levels
