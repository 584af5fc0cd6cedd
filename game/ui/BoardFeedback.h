// How the board answers: every new piece (bought, granted, taken from the box) grows in with
// a spring, and a merge bursts at the new piece, which grows past its size before it settles,
// with its level called out above it, clear of the level badges of the board's open cells
// (through the callouts, so also of every other text). A view only: the pieces are the board's.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/ui/Callouts.h"

#include <string>
#include <vector>

namespace engine {
class ParticleEffect;
class SceneCamera;
}  // namespace engine
namespace Plugins::Code::Merge {
class Detail;
class DetailGrid;
}  // namespace Plugins::Code::Merge

namespace Plugins::Code::UI {

class BoardFeedback : public engine::Component {
 public:
  // Authored.
  engine::Handle<Merge::DetailGrid> grid;
  engine::Handle<Callouts> callouts;
  engine::Handle<engine::ParticleEffect> burst;  // in the world, moved to each merge
  float burstHeight = 0.12f;                     // over the piece's base, world units
  float popTime = 0.35f;
  float pop = 1.08f;       // a new piece grows past its size before it settles
  float mergePop = 1.25f;  // and a merged one further
  CalloutStyle callout;
  std::string calloutText = "Lv.{0}!";

  int Merges() const { return _merges; }

  void OnStart() override;

 private:
  void Appeared(Merge::Detail& detail);
  void Merged(Merge::Detail& detail);
  void Pop(Merge::Detail& detail, float overshoot);
  std::vector<engine::ScreenRect> BadgeBoxes(const Merge::Detail& detail, const engine::SceneCamera& camera) const;

  int _merges = 0;
};

}  // namespace Plugins::Code::UI
