#include "game/ui/DetailUIView.h"

#include "engine/core/Scene.h"
#include "engine/di/InjectionContainer.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UIImage.h"
#include "game/base/NumberFormat.h"
#include "game/merge/DetailGrid.h"
#include "game/merge/Workshop.h"
#include "game/ui/DetailBoxView.h"

namespace Plugins::Code::UI {

void DetailUIView::Inject(engine::InjectionContainer& c) {
  detailGrid = c.Resolve<Merge::DetailGrid>();
  detailBoxView = c.Resolve<DetailBoxView>();
  workshop = c.Resolve<Merge::Workshop>();
}

void DetailUIView::Init(int level) {
  _level = level;
  if (levelText) levelText->SetText(NumberFormat::Level(level));
  if (button) button->OnClick.Add(this, &DetailUIView::OnClick);
  OnClickEvent.Clear();
  _listening = false;
  _heard = false;
  Listen(true);

  const engine::SpriteAsset* sprite = nullptr;
  for (const auto& entry : levelToSprites) {
    if (entry.Level != level) continue;
    sprite = entry.Sprite;
    break;
  }
  // A level without a picture is not shown; it stays in the record all the same.
  if (!sprite) {
    GetScene().Destroy(Node());
    return;
  }
  Node().SetActive(true);
  if (detailImage) detailImage->SetSprite(sprite);
}

void DetailUIView::OnClick() {
  // The grid's change reaches every entry's Lock, this one included, before it unsubscribes.
  // Without a free cell the part stays in the box (the button is locked then anyway).
  if (!workshop->TakeOut(_level)) return;
  Listen(false);
  detailBoxView->RemoveDetail(*this);
  OnClickEvent.Raise();
  GetScene().Destroy(Node());
  // An empty panel has nothing left to offer and would only cover the board: it closes, after
  // the entry's listeners, unless the box lesson now points at its close button.
  if (detailBoxView->IsOpen() && detailBoxView->Entries().empty() && !detailBoxView->KeepsOpenWhenEmpty())
    detailBoxView->Hide(false);
}

void DetailUIView::Lock(int count) {
  _heard = true;
  if (button) button->SetInteractable(count > 0);
}

void DetailUIView::Listen(bool on) {
  if (on == _listening) return;
  _listening = on;
  if (on)
    detailGrid->FreeSlotsChanged.Add(this, &DetailUIView::Lock);
  else
    detailGrid->FreeSlotsChanged.Remove(this, &DetailUIView::Lock);
}

void DetailUIView::OnDestroy() {
  if (DetailBoxView* panel = _panel.Get()) panel->Forget(*this);
}

}  // namespace Plugins::Code::UI
