#include "game/ui/DetailBoxView.h"

#include "engine/core/Scene.h"
#include "engine/di/InjectionContainer.h"
#include "engine/ui/UIButton.h"
#include "game/ui/DetailUIView.h"

#include <algorithm>

namespace Plugins::Code::UI {

DetailBoxView::DetailBoxView() = default;
DetailBoxView::~DetailBoxView() = default;

void DetailBoxView::Inject(engine::InjectionContainer& c) { container = &c.Resolve<engine::InjectionContainer>(); }

void DetailBoxView::OnCreate() {
  OnOpen.Clear();
  OnClose.Clear();
  Hide(false);
}

// The start step runs only once the panel is first shown (it hides itself at creation).
void DetailBoxView::OnStart() { ListenToCloseButton(); }

// Also called by Show: a press and release queued in the frame the panel opens are routed
// before that frame's start steps, and the close button must already answer them.
void DetailBoxView::ListenToCloseButton() {
  if (_closeListening) return;
  if (engine::UIButton* button = closeButton.Get()) {
    button->OnClick.Add(this, &DetailBoxView::CloseClicked);
    _closeListening = true;
  }
}

void DetailBoxView::CloseClicked() { Hide(false); }

void DetailBoxView::EntryTaken(DetailUIView& entry) { OnEntryTaken.Raise(entry.Level()); }

void DetailBoxView::AddDetail(int level) {
  if (!_detailUIViews) _detailUIViews.emplace();
  DetailUIView& entry = container->Instantiate<DetailUIView>(detailUIViewPrototype, nullptr);
  // Keeping the world pose would also keep the world scale, shrinking the entry under a
  // canvas scaled for a larger screen: the authored local scale is put back.
  const engine::Vec3 authoredScale = entry.Node().LocalScale();
  entry.Node().SetParent(detailHolder.Get(), true);
  entry.Node().SetLocalScale(authoredScale);
  entry.Init(level);
  // After Init, which makes the entry's event anew.
  entry.OnClickEvent.Add([self = engine::Handle<DetailBoxView>(this), handle = engine::Handle<DetailUIView>(&entry)] {
    DetailBoxView* view = self.Get();
    DetailUIView* taken = handle.Get();
    if (view && taken) view->EntryTaken(*taken);
  });
  _detailUIViews->emplace_back(&entry);
  Sort();
}

void DetailBoxView::RemoveDetail(DetailUIView& detailUIView) {
  if (!_detailUIViews) return;
  auto& list = *_detailUIViews;
  auto it = std::find_if(list.begin(), list.end(), [&](const auto& h) { return h == &detailUIView; });
  if (it != list.end()) list.erase(it);
}

void DetailBoxView::Prune() {
  if (!_detailUIViews) return;
  std::erase_if(*_detailUIViews, [](const engine::Handle<DetailUIView>& h) {
    DetailUIView* entry = h.Get();
    return !entry || entry->IsPendingDestroy() || entry->Node().IsPendingDestroy();
  });
}

std::vector<DetailUIView*> DetailBoxView::Entries() {
  Prune();
  std::vector<DetailUIView*> out;
  if (_detailUIViews)
    for (const auto& h : *_detailUIViews) out.push_back(h.Get());
  return out;
}

// The panel can open while it holds nothing (the detail that ended the box lesson's first
// step went to the weapon or the car): null then, and the caller copes.
DetailUIView* DetailBoxView::GetFirstDetail() {
  Prune();
  if (!_detailUIViews || _detailUIViews->empty()) return nullptr;
  return _detailUIViews->front().Get();
}

void DetailBoxView::Sort() {
  Prune();
  if (!_detailUIViews || _detailUIViews->empty()) return;
  std::vector<DetailUIView*> ordered = Entries();
  std::stable_sort(ordered.begin(), ordered.end(),
                   [](const DetailUIView* a, const DetailUIView* b) { return a->Level() < b->Level(); });
  for (size_t i = 0; i < ordered.size(); ++i) ordered[i]->Node().SetSiblingIndex(static_cast<int>(i));
}

void DetailBoxView::Show(bool) {
  Sort();
  ListenToCloseButton();
  Node().SetActive(true);
  if (engine::SceneNode* blocker = inputBlocker.Get()) blocker->SetActive(true);
  OnOpen.Raise();
}

void DetailBoxView::Hide(bool) {
  Node().SetActive(false);
  if (engine::SceneNode* blocker = inputBlocker.Get()) blocker->SetActive(false);
  OnClose.Raise();
}

bool DetailBoxView::IsOpen() const { return Node().ActiveSelf(); }

}  // namespace Plugins::Code::UI
