// Which moments get a celebration and in what words: the workshop completing (not a save that
// was complete already), each new round, and the kill counts at which a new enemy tier, a new
// road look or a milestone of all rounds' kills comes. Counts are read every frame, so a count
// that jumps (several kills in one frame) still celebrates each mark it passed, and a new round,
// whose count starts again, celebrates its marks anew.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/ui/CelebrationView.h"

#include <cstdint>
#include <string>
#include <vector>

namespace engine {
class InjectionContainer;
}
namespace Plugins::Code::Merge {
class Rebuild;
}
namespace Plugins::Code::User {
class PlayerDataHolder;
}
namespace Plugins::Code::User::Upgrades {
class WorkshopProgress;
}

namespace Plugins::Code::UI {

class MomentsView : public engine::Component {
 public:
  struct Words {
    std::string title;
    std::string text;
  };
  // A kill count of this round at which something new comes.
  struct Mark {
    int32_t kills = 0;
    CelebrationKind kind = CelebrationKind::EnemyTier;
    std::string name;  // "{0}" of its words
  };

  // Authored.
  engine::Handle<CelebrationView> view;
  Words workshopComplete;
  Words newRound;
  Words enemyTier;
  Words roadLook;
  Words milestone;
  std::vector<Mark> marks;                   // in any order
  std::vector<int64_t> milestoneKills;       // all rounds' kills, ascending
  int64_t milestoneEvery = 0;                // after the last, every this many (0: no more)

  // The milestone at or below `kills`' next one: the first mark above `after`, or 0 for none.
  int64_t NextMilestoneAfter(int64_t after) const;

  void Inject(engine::InjectionContainer& c) override;
  // After the workshop progress has reported a save that is complete already.
  int ExecutionOrder() const override { return 30; }
  void OnStart() override;
  void OnUpdate(float deltaTime) override;

 private:
  void Completed();
  void Rebuilt(int round);

  engine::Handle<User::PlayerDataHolder> playerDataHolder;
  engine::Handle<User::Upgrades::WorkshopProgress> workshopProgress;
  engine::Handle<Merge::Rebuild> rebuild;

  int32_t _kills = 0;
  int64_t _lifetime = 0;
};

}  // namespace Plugins::Code::UI
