// One piece on the merge board: shows the mesh of its level and a "Lv.N" label, follows the
// finger over the drag surface, and on release is offered to an upgradable object, then to
// the detail box, then to the board.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameEvent.h"
#include "engine/ui/PointerEvent.h"

#include <functional>
#include <vector>

namespace engine {
class InjectionContainer;
class SceneCamera;
class SceneNode;
class TextLabel;
}  // namespace engine

namespace Plugins::Code::Levels::Configs {
class MergeConfig;
}

namespace Plugins::Code::Merge {

class DetailGrid;
class Slot;

class Detail : public engine::Component,
               public engine::IBeginDragHandler,
               public engine::IDragHandler,
               public engine::IEndDragHandler {
 public:
  struct LevelToMesh {
    engine::Handle<engine::SceneNode> mesh;
    int level = 0;
  };

  // Authored.
  std::vector<LevelToMesh> levelToMeshes;
  engine::Handle<engine::SceneNode> meshesHolder;
  engine::Handle<engine::TextLabel> text;
  // Builds the look of one level into its node. A piece shows one level all its life (a merge
  // makes a new piece), so only that level is built, in Init: an entry of levelToMeshes
  // without a node gets a new child of meshesHolder, an entry with an empty node gets its look
  // there. Without it every entry is expected to name a node holding its look already.
  std::function<void(engine::SceneNode& levelNode, int level)> buildLevelLook;

  // Raised with the detail after a drop that nothing took sent it back to its cell: an
  // upgradable object that refused its level, a place beside the board, an unequal or
  // top-level detail in the cell below it.
  engine::GameEvent<Detail&> OnDropRefused;
  // For the views, after the detail has handled each step of a drag on it: picked up, moved
  // with the finger (and along the drag surface), let go (the drop settled: taken by what it
  // was dropped on, or back in a cell).
  engine::GameEvent<Detail&, const engine::PointerEvent&> OnDragBegan;
  engine::GameEvent<Detail&, const engine::PointerEvent&> OnDragMoved;
  engine::GameEvent<Detail&, const engine::PointerEvent&> OnDragEnded;

  // Gives the new detail its level and look, and shakes it in.
  void Init(int level);
  // Joins `slot` (leaving the previous one) and moves to its centre.
  void SetSlot(Merge::Slot& slot);

  Merge::Slot* Slot() const { return _slot; }
  int Level() const { return _level; }
  // The largest level among levelToMeshes (the list is authored with at least one entry).
  int MaxLevel() const;

  // Authoring command: one entry per child of meshesHolder, child i being level i.
  void GetMeshes();

  void Inject(engine::InjectionContainer& c) override;
  void OnBeginDrag(const engine::PointerEvent& event) override;
  void OnDrag(const engine::PointerEvent& event) override;
  void OnEndDrag(const engine::PointerEvent& event) override;

  // Farthest a drag or drop ray looks.
  static constexpr float kRayDistance = 1000.f;

 private:
  void ReturnToSlot();
  // What letting go does (OnEndDrag, before the views hear of it).
  void Drop(const engine::PointerEvent& event);

  const Levels::Configs::MergeConfig* config = nullptr;
  engine::Handle<DetailGrid> grid;

  Merge::Slot* _slot = nullptr;  // owned by the grid, which outlives every detail
  engine::Handle<engine::SceneCamera> _camera;
  int _level = 0;
};

}  // namespace Plugins::Code::Merge
