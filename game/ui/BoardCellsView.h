// Shows which cells of the workshop board are open: a closed cell's tile is dark and carries a
// padlock; when the car's stage opens cells, their tiles light up with a short pop.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

#include <vector>

namespace engine {
class InjectionContainer;
class MeshRenderer;
class SceneNode;
}  // namespace engine

namespace Plugins::Code::Merge {
class DetailGrid;
}

namespace Plugins::Code::UI {

class BoardCellsView : public engine::Component {
 public:
  struct Cell {
    engine::Vec3i gridPosition{0};
    engine::Handle<engine::MeshRenderer> tile;
    engine::Color openColor;
    engine::Handle<engine::SceneNode> padlock;
  };

  // Authored.
  std::vector<Cell> cells;
  engine::Color closedColor;
  float popScale = 1.25f;  // an opening tile swells to this and settles back
  float popTime = 0.35f;

  void Inject(engine::InjectionContainer& c) override;
  void OnStart() override;

 private:
  void Refresh(bool animate);
  void OnCellsOpened(int count);

  Merge::DetailGrid* detailGrid = nullptr;
  std::vector<bool> _shownOpen;
};

}  // namespace Plugins::Code::UI
