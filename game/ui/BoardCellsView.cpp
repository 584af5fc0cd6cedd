/*
 * Paints the board's tiles and padlocks from the grid's slots, once at start and again whenever
 * the grid reports opened cells. Both paths go through one refresh, which compares each cell with
 * a remembered flag so that only newly opened tiles pop.
 */
#include "game/ui/BoardCellsView.h"

#include "engine/core/Scene.h"
#include "engine/core/SceneNode.h"
#include "engine/di/InjectionContainer.h"
#include "engine/tween/TweenService.h"
#include "engine/view/MeshRenderer.h"
#include "game/merge/DetailGrid.h"
#include "game/merge/Slot.h"

namespace Plugins::Code::UI {

void BoardCellsView::Inject(engine::InjectionContainer& c) { detailGrid = &c.Resolve<Merge::DetailGrid>(); }

// The grid has opened its cells by its creation step, so the board starts as saved, unanimated.
void BoardCellsView::OnStart() {
  detailGrid->OnCellsOpened.Add(this, &BoardCellsView::OnCellsOpened);
  // Sized before the first refresh, which writes one flag per cell; cells already open are
  // recorded there and do not pop later.
  _shownOpen.assign(cells.size(), false);
  Refresh(false);
}

void BoardCellsView::OnCellsOpened(int) { Refresh(true); }

void BoardCellsView::Refresh(bool animate) {
  for (size_t i = 0; i < cells.size(); ++i) {
    const Cell& cell = cells[i];
    const Merge::Slot* slot = detailGrid->GetSlot(cell.gridPosition);
    // A position without a slot in the grid counts as open and shows no padlock.
    const bool open = !slot || slot->IsOpen();
    if (cell.tile) cell.tile->color = open ? cell.openColor : closedColor;
    if (cell.padlock) cell.padlock->SetActive(!open);
    if (animate && open && !_shownOpen[i] && cell.tile) {
      engine::SceneNode& node = cell.tile->Node();
      const engine::Vec3 rest = node.LocalScale();
      auto& tweens = GetScene().Service<engine::TweenService>();
      auto pop = tweens.Sequence();
      // With the default values the tile swells to 1.25 times its scale in 0.14 s, then settles in
      // 0.21 s.
      pop.Append(tweens.Scale(node, rest * popScale, popTime * 0.4f).SetEase(engine::EaseKind::OutQuad));
      pop.Append(tweens.Scale(node, rest, popTime * 0.6f).SetEase(engine::EaseKind::OutBack));
    }
    _shownOpen[i] = open;
  }
}

}  // namespace Plugins::Code::UI
